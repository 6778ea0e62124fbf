// The picture renderer: draws a whole frame at frame end from the per-line VDP snapshots and the
// contents of VRAM into a locked 320 x 240 surface, once per surface depth (16, 24 and 32 bits
// per pixel). The three copies are one template over a depth type (render_depth.h); the names
// below that end in 16, 24 or 32 are the copies' entry points, and the names without a suffix
// dispatch by `rendererDepth`.
#pragma once
#include <cstdint>

// --- the surface ---------------------------------------------------------------------------------
// What the renderer needs of the surface it draws into: a colour fill before the lock, one lock
// of the whole surface, one unlock. The DirectDraw display host implements it over its off-screen
// surface or back buffer; the tests and the headless runner implement it over memory
// (tools/headless/memory_surface.h).
struct RenderSurface {
    void* context;
    // Locks the whole surface: 1 with the first pixel's address and the bytes from one row to the
    // next, 0 when the surface cannot be locked (nothing is then drawn).
    int (*lock)(void* context, uint8_t** pixels, uint32_t* pitch);
    void (*unlock)(void* context);
    // Fills (left, top)-(right, bottom), right and bottom exclusive, with a pixel value in the
    // surface's own format (for 24 bits 0x00RRGGBB); failures are not reported.
    void (*colorFill)(void* context, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      uint32_t pixel);
};
// The surface the renderer roots draw into; none while the display host has no surface.
extern RenderSurface* renderTarget;

// Surface and picture geometry.
constexpr int renderTargetWidth = 320;
constexpr int renderTargetHeight = 240;
constexpr int pictureTop = 8;           // surface row of display line 0
constexpr int pictureLines = 224;
constexpr int drawBufferPitch = 320;    // bytes from one drawBuffer row to the next
constexpr int h32PictureOffset = 32;    // surface column of display column 0 in H32

// Colour tables: 263 snapshot lines of 64 colours.
constexpr int colorTableLines = 263;
constexpr int colorTableLineEntries = 64;
constexpr int colorTableEntries = colorTableLines * colorTableLineEntries;

// drawBuffer tags.
constexpr uint8_t tagFree = 0;        // backdrop, or a low-priority plane or window pixel
constexpr uint8_t tagHighPlane = 1;   // a high-priority plane or window pixel
constexpr uint8_t tagLineSprite = 2;  // a sprite pixel drawn in line mode
constexpr uint8_t tagFrameSprite = 3; // a sprite pixel drawn in frame mode

// layerMask bits.
constexpr uint32_t layerPlaneA = 1;
constexpr uint32_t layerPlaneB = 2;
constexpr uint32_t layerSprites = 4;
constexpr uint32_t layerWindow = 8;

// Sprite attribute table limits.
constexpr int spriteEntriesH32 = 64;
constexpr int spriteEntriesH40 = 80;
constexpr int satEntryBytes = 8;
constexpr int satCopySize = spriteEntriesH40 * satEntryBytes;
constexpr int spriteScanLines = 225;  // lines 0..224 are scanned; line 224 is never drawn

// The drawing state of one depth copy of the renderer.
struct RendererState {
    // drawing
    uint8_t* targetPixels;   // the locked surface's first pixel
    uint32_t targetPitch;    // bytes from one surface row to the next
    uint8_t* colorTable;     // 263 x 64 entries of the copy's size; none while not allocated
    uint8_t* pixelCursor;    // surface position of the next pixel a tile or row routine writes
    uint8_t* tagCursor;      // drawBuffer position of that pixel
    uint8_t layerTag;        // the tag the layer being drawn leaves in drawBuffer
    uint32_t paletteBase;    // colour-table offset of the line's colours
    uint32_t shadowMask;     // applied to a halved pixel for shadow
    uint32_t highlightBits;  // ORed into a halved pixel for highlight
    uint8_t spritePriority;  // 2 for a high-priority sprite, else 1
};
extern RendererState rendererState16;
extern RendererState rendererState24;
extern RendererState rendererState32;

// The sprite scan done during emulation, one for all depth copies: the frame-mode list built
// before line 0, the line-mode lists scanned at each line's latch point, and the per-line sprite
// cell budget that the sprite renderers spend.
struct SpriteScanState {
    // frame-mode sprite list, built before line 0
    uint8_t satCopy[satCopySize];
    uint8_t spriteOrder[spriteEntriesH40];
    uint32_t frameSpriteCount;
    uint16_t spriteOrderStart;
    uint16_t spriteMaskTop[spriteEntriesH40];
    uint16_t spriteMaskBottom[spriteEntriesH40];
    uint16_t spriteMaskCount[spriteEntriesH40];

    // per-line sprite cell budget
    uint16_t lineCellLimit;
    uint16_t lineCellCount[pictureLines];

    // line-mode sprite lists, scanned at each line's latch point
    uint8_t lineSpriteCount[spriteScanLines];
    uint16_t lineSpriteX[spriteScanLines][spriteEntriesH40];
    uint16_t lineSpriteY[spriteScanLines][spriteEntriesH40];
    uint8_t lineSpriteWidth[spriteScanLines][spriteEntriesH40];
    uint8_t lineSpriteHeight[spriteScanLines][spriteEntriesH40];
    uint16_t lineSpriteAttr[spriteScanLines][spriteEntriesH40];
};
extern SpriteScanState vdpSpriteScan;

// The depth given to the last vdpAllocColorTable: 16 and 32 pick their copies, anything else
// the 24-bit copy.
extern uint32_t rendererDepth;

// The sprite cell limit per line (the "sprite over" setting): 1 drops the sprite cells beyond
// 32 (H32) or 40 (H40) on a line and raises the sprite-overflow flag. The front end keeps it
// equal to its spriteOverEmulation setting.
extern uint32_t vdpSpriteOverEmulation;

// --- roots and colour tables -----------------------------------------------------------------------
void vdpRenderFrame16(uint32_t layerMask, uint32_t highColorMode, uint32_t lineMode);
void vdpRenderFrame24(uint32_t layerMask, uint32_t lineMode);
void vdpRenderFrame32(uint32_t layerMask, uint32_t lineMode);
int vdpAllocColorTable(uint32_t depth);  // 1 success, 0 failure
void vdpFreeColorTable();

// --- the copies ------------------------------------------------------------------------------------
// Each depth copy has the same family of entry points; the macro declares it for one suffix.
// Pitch arguments are in pixels for the 16- and 32-bit copies and in bytes for the 24-bit copy.
#define VDP_RENDERER_COPY_DECLARATIONS(S)                                                           \
    void vdpSetRenderTarget##S(uint8_t* pixels, uint32_t pitch);                                    \
    int vdpAllocColorTable##S();                                                                    \
    void vdpFreeColorTable##S();                                                                    \
    uint32_t vdpLookupColor##S(uint32_t index);                                                     \
    /* frame-mode planes and their tile routines */                                                 \
    void vdpDrawPlaneB##S(uint32_t plane);                                                          \
    void vdpDrawPlaneA##S(uint32_t plane);                                                          \
    void vdpDrawTileB##S(uint32_t pitch, uint32_t entry);                                           \
    void vdpDrawTileA##S(uint32_t pitch, uint32_t entry);                                           \
    void vdpDrawTileHigh##S(uint32_t pitch, uint32_t entry);                                        \
    void vdpDrawTileRowsB##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows);         \
    void vdpDrawTileRowsA##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows);         \
    void vdpDrawTileRowsHigh##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows);      \
    void vdpDrawTileLeftEvenB##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,      \
                                 uint32_t fine);                                                    \
    void vdpDrawTileLeftOddB##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,       \
                                uint32_t fine);                                                     \
    void vdpDrawTileLeftEvenA##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,      \
                                 uint32_t fine);                                                    \
    void vdpDrawTileLeftOddA##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,       \
                                uint32_t fine);                                                     \
    void vdpDrawTileLeftEvenHigh##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,   \
                                    uint32_t fine);                                                 \
    void vdpDrawTileLeftOddHigh##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,    \
                                   uint32_t fine);                                                  \
    void vdpDrawTileRightEvenB##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,     \
                                  uint32_t fine);                                                   \
    void vdpDrawTileRightOddB##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,      \
                                 uint32_t fine);                                                    \
    void vdpDrawTileRightEvenA##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,     \
                                  uint32_t fine);                                                   \
    void vdpDrawTileRightOddA##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,      \
                                 uint32_t fine);                                                    \
    void vdpDrawTileRightEvenHigh##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,  \
                                     uint32_t fine);                                                \
    void vdpDrawTileRightOddHigh##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,   \
                                    uint32_t fine);                                                 \
    /* line-mode planes */                                                                          \
    void vdpDrawPlanesLine##S(uint32_t layerMask);                                                  \
    /* window */                                                                                    \
    void vdpDrawWindow##S(uint32_t lineMode);                                                       \
    void vdpDrawWindowTileLow##S(uint32_t pitch, uint32_t entry);                                   \
    void vdpDrawWindowTileHigh##S(uint32_t pitch, uint32_t entry);                                  \
    /* sprite list and line scan */                                                                 \
    void vdpBuildSpriteList##S();                                                                   \
    void vdpScanLineSprites##S(uint32_t line);                                                      \
    /* sprites */                                                                                   \
    void vdpDrawSpritesFrame##S(int16_t xOffset, int32_t unused);                                   \
    void vdpDrawSpritesFrameNormal##S(int16_t xOffset, int32_t unused);                             \
    void vdpDrawSpritesFrameShadow##S(int16_t xOffset, int32_t unused);                             \
    void vdpDrawSpritesLine##S(int16_t xOffset, int32_t unused);                                    \
    void vdpDrawSpritesLineNormal##S(int16_t xOffset, int32_t unused);                              \
    void vdpDrawSpritesLineShadow##S(int16_t xOffset, int32_t unused);                              \
    void vdpDrawSpriteRow##S(uint32_t word, uint32_t row);                                          \
    void vdpDrawSpriteRowClipLeft##S(uint32_t word, uint32_t row, int16_t fine);                    \
    void vdpDrawSpriteRowClipRight##S(uint32_t word, uint32_t row, int16_t fine);                   \
    void vdpDrawSpriteRowShadow##S(uint32_t word, uint32_t row);                                    \
    void vdpDrawSpriteRowShadowClipLeft##S(uint32_t word, uint32_t row, int16_t fine);              \
    void vdpDrawSpriteRowShadowClipRight##S(uint32_t word, uint32_t row, int16_t fine);

VDP_RENDERER_COPY_DECLARATIONS(16)
VDP_RENDERER_COPY_DECLARATIONS(24)
VDP_RENDERER_COPY_DECLARATIONS(32)

// The colour conversions differ in their arguments: the 16-bit copy picks RGB565 (1) or RGB555 (0).
// Each converts all 263 lines; the roots (vdpRenderFrame16/24/32) convert only the lines the frame
// reads whose snapshot changed since they were converted.
void vdpConvertColors16(uint32_t highColorMode);
void vdpConvertColors24();
void vdpConvertColors32();

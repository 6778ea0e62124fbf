// Frame-mode tile routines called directly: the piece each one draws, flips, the pixel rules,
// the pattern address, cursors left in place, and stores of exactly one pixel's bytes.
#include "tests/vdp/render_fixture.h"

namespace {

enum class Piece { Whole, Rows, LeftEven, LeftOdd, RightEven, RightOdd };
enum class Rule { B, A, High };

using WholeFn = void (*)(uint32_t, uint32_t);
using RowsFn = void (*)(uint32_t, uint32_t, uint32_t, uint32_t);
using PartFn = void (*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);

struct CopyRoutines {
    WholeFn whole[3];
    RowsFn rows[3];
    PartFn leftEven[3], leftOdd[3], rightEven[3], rightOdd[3];
};
#define VDP_TEST_ROUTINES(S)                                                                  \
    CopyRoutines{{vdpDrawTileB##S, vdpDrawTileA##S, vdpDrawTileHigh##S},                      \
                 {vdpDrawTileRowsB##S, vdpDrawTileRowsA##S, vdpDrawTileRowsHigh##S},          \
                 {vdpDrawTileLeftEvenB##S, vdpDrawTileLeftEvenA##S, vdpDrawTileLeftEvenHigh##S}, \
                 {vdpDrawTileLeftOddB##S, vdpDrawTileLeftOddA##S, vdpDrawTileLeftOddHigh##S},  \
                 {vdpDrawTileRightEvenB##S, vdpDrawTileRightEvenA##S, vdpDrawTileRightEvenHigh##S}, \
                 {vdpDrawTileRightOddB##S, vdpDrawTileRightOddA##S, vdpDrawTileRightOddHigh##S}}
const CopyRoutines ROUTINES[3] = {VDP_TEST_ROUTINES(16), VDP_TEST_ROUTINES(24), VDP_TEST_ROUTINES(32)};

RendererState& stateOf(uint32_t depth)
{
    return depth == 16 ? rendererState16 : depth == 24 ? rendererState24 : rendererState32;
}
int copyIndex(uint32_t depth) { return depth == 16 ? 0 : depth == 24 ? 1 : 2; }

struct TileCase {
    Piece piece;
    Rule rule;
    uint32_t entry;
    uint32_t part, rows, fine;
};

class TileTest : public RenderTest {
protected:
    static constexpr int originX = 100, originY = 50;  // surface position of the piece

    void SetUp() override
    {
        RenderTest::SetUp();
        std::mt19937 rng(141);
        randomTiles(rng, 0, 2048);
    }

    // Prepares a surface of the depth (guard bytes everywhere) with the state's cursors at the origin.
    void prepare(MemorySurface& s, uint32_t depth)
    {
        ASSERT_TRUE(memorySurfaceInit(s, depth, testRowPadding, testGuardBytes));
        RendererState& st = stateOf(depth);
        if (depth == 16) vdpConvertColors16(0);
        if (depth == 24) vdpConvertColors24();
        if (depth == 32) vdpConvertColors32();
        st.targetPixels = s.pixels;
        st.targetPitch = s.pitch;
        st.paletteBase = 0;
        st.layerTag = 1;
        st.pixelCursor = s.pixels + originY * s.pitch + originX * s.bytesPerPixel;
        st.tagCursor = drawBuffer + (originY - 8) * 320 + originX;
    }
    void run(const TileCase& c, uint32_t depth)
    {
        const CopyRoutines& r = ROUTINES[copyIndex(depth)];
        const int k = static_cast<int>(c.rule);
        const uint32_t pitch = stateOf(depth).targetPitch / (depth == 24 ? 1 : depth / 8);
        switch (c.piece) {
        case Piece::Whole: r.whole[k](pitch, c.entry); break;
        case Piece::Rows: r.rows[k](pitch, c.entry, c.part, c.rows); break;
        case Piece::LeftEven: r.leftEven[k](pitch, c.entry, c.part, c.rows, c.fine); break;
        case Piece::LeftOdd: r.leftOdd[k](pitch, c.entry, c.part, c.rows, c.fine); break;
        case Piece::RightEven: r.rightEven[k](pitch, c.entry, c.part, c.rows, c.fine); break;
        case Piece::RightOdd: r.rightOdd[k](pitch, c.entry, c.part, c.rows, c.fine); break;
        }
    }
    // The tile rows and columns the piece shows, in display order.
    static void pieceRange(const TileCase& c, uint32_t& row0, uint32_t& rowCount, uint32_t& col0,
                           uint32_t& colCount)
    {
        row0 = 0;
        rowCount = 8;
        col0 = 0;
        colCount = 8;
        if (c.piece != Piece::Whole) {
            rowCount = c.rows;
            row0 = c.part == 0 ? 8 - c.rows : 0;
        }
        if (c.piece == Piece::LeftEven || c.piece == Piece::LeftOdd) {
            col0 = 8 - c.fine;
            colCount = c.fine;
        }
        if (c.piece == Piece::RightEven || c.piece == Piece::RightOdd) colCount = 8 - c.fine;
    }
    // What the piece leaves at its pixel (i, j) over a start tag: drawn or not, in which colour,
    // and whether the tag is taken.
    struct PieceModel {
        bool drawn = false, tagged = false;
        Color9 expected = 0;
    };
    static PieceModel pieceModelAt(const TileCase& c, uint32_t row0, uint32_t rowCount, uint32_t col0,
                                   uint32_t colCount, int i, int j, uint8_t startTag)
    {
        PieceModel m;
        if (i < static_cast<int>(rowCount) && j < static_cast<int>(colCount)) {
            const ModelPixel px = cellPixel(static_cast<uint16_t>(c.entry), col0 + j, row0 + i);
            if (px.opaque) {
                m.drawn = c.rule != Rule::A || startTag == 0;
                m.tagged = c.rule == Rule::High;
                m.expected = schemeColor(px.index);
            }
        }
        return m;
    }
    // The piece's 8 x 8 area after a run over the given start tags: each pixel drawn in its colour
    // or untouched, each tag taken or left as it was.
    void expectPieceArea(const TileCase& c, const MemorySurface& s, const uint8_t (&startTags)[8][8])
    {
        uint32_t row0, rowCount, col0, colCount;
        pieceRange(c, row0, rowCount, col0, colCount);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                const int x = originX + j, y = originY + i;
                const uint8_t t = startTags[i][j];
                const auto [drawn, tagged, expected] = pieceModelAt(c, row0, rowCount, col0, colCount, i, j, t);
                if (drawn) {
                    ASSERT_EQ(surfaceColor(s, x, y), expected) << j << ", " << i;
                } else {
                    const uint8_t* p = s.pixels + y * s.pitch + x * s.bytesPerPixel;
                    for (uint32_t b = 0; b < s.bytesPerPixel; ++b)
                        ASSERT_EQ(p[b], memorySurfaceGuardByte) << "pixel " << j << ", " << i << " byte " << b;
                }
                ASSERT_EQ(drawBuffer[(y - 8) * 320 + x], tagged ? 1 : t) << j << ", " << i;
            }
    }
    // Runs a case on every depth with the given starting tags and checks every surface byte and tag.
    void check(const TileCase& c, uint8_t startTag)
    {
        for (uint32_t depth : ALL_DEPTHS) {
            SCOPED_TRACE(depth);
            MemorySurface s;
            prepare(s, depth);
            std::memset(drawBuffer, startTag, drawBufferSize);
            RendererState& st = stateOf(depth);
            uint8_t* const pixelStart = st.pixelCursor;
            uint8_t* const tagStart = st.tagCursor;
            run(c, depth);
            EXPECT_EQ(st.pixelCursor, pixelStart) << "cursors are left where they were";
            EXPECT_EQ(st.tagCursor, tagStart);
            EXPECT_TRUE(memorySurfaceGuardsIntact(s));

            // The piece's 8 x 8 area in detail, then everything else untouched.
            uint8_t startTags[8][8];
            std::memset(startTags, startTag, sizeof startTags);
            expectPieceArea(c, s, startTags);
            if (HasFatalFailure()) return;
            size_t touchedOutside = 0;
            const size_t areaStart = (s.pixels - s.storage.data()) + originY * s.pitch;
            for (size_t k = 0; k < s.storage.size(); ++k) {
                const size_t rel = k - areaStart;
                const bool inArea = k >= areaStart && rel / s.pitch < 8 &&
                                    rel % s.pitch >= originX * s.bytesPerPixel &&
                                    rel % s.pitch < (originX + 8) * s.bytesPerPixel;
                if (!inArea && s.storage[k] != memorySurfaceGuardByte) ++touchedOutside;
            }
            EXPECT_EQ(touchedOutside, 0u);
            size_t tagsOutside = 0;
            for (int k = 0; k < 320 * 224; ++k) {
                const int ty = k / 320 - (originY - 8), tx = k % 320 - originX;
                if ((ty < 0 || ty >= 8 || tx < 0 || tx >= 8) && drawBuffer[k] != startTag) ++tagsOutside;
            }
            EXPECT_EQ(tagsOutside, 0u);
        }
    }
};

TEST_F(TileTest, EveryPieceRuleAndFlip)
{
    const Piece PIECES[] = {Piece::Whole, Piece::Rows, Piece::LeftEven, Piece::LeftOdd,
                            Piece::RightEven, Piece::RightOdd};
    for (Piece piece : PIECES)
        for (Rule rule : {Rule::B, Rule::A, Rule::High})
            for (uint32_t flips = 0; flips < 4; ++flips)
                for (uint32_t part = 0; part < 2; ++part)
                    for (uint32_t rows : {3u, 8u})
                        for (uint32_t fine = 1; fine <= 7; ++fine) {
                            const bool odd = piece == Piece::LeftOdd || piece == Piece::RightOdd;
                            const bool partial = piece != Piece::Whole && piece != Piece::Rows;
                            if (partial && (fine & 1) != (odd ? 1u : 0u)) continue;
                            if (!partial && fine > 1) continue;
                            if (piece == Piece::Whole && (part > 0 || rows != 8)) continue;
                            const uint32_t entry = (flips << 11) | (((part + rows + fine) & 3) << 13) |
                                                   ((rows * 97 + fine * 13 + flips) & 0x7FF);
                            SCOPED_TRACE(testing::Message() << "piece " << int(piece) << " rule " << int(rule)
                                                            << " entry " << std::hex << entry << std::dec
                                                            << " part " << part << " rows " << rows
                                                            << " fine " << fine);
                            check({piece, rule, entry, part, rows, fine}, 0);
                            if (HasFatalFailure()) return;
                        }
}

// Hand-checked cases from the routines' edge rules.
TEST_F(TileTest, PartialPiecesShowTheRightColumns)
{
    // A tile whose every row is 1 2 3 4 5 6 7 8 (palette 0).
    const uint32_t rows[8] = {0x12345678, 0x12345678, 0x12345678, 0x12345678,
                              0x12345678, 0x12345678, 0x12345678, 0x12345678};
    putTile(9, rows);
    struct Case {
        Piece piece;
        uint32_t entry, fine;
        std::vector<uint32_t> colours;  // at output columns 0, 1, ...
    };
    const Case CASES[] = {
        {Piece::LeftOdd, 9, 1, {8}},                    // display column 7 alone, at column 0
        {Piece::RightOdd, 9, 7, {1}},                   // display column 0 alone
        {Piece::LeftEven, 9 | 0x0800, 2, {2, 1}},      // flipped: pattern columns 1 and 0
        {Piece::RightEven, 9 | 0x0800, 2, {8, 7, 6, 5, 4, 3}},
        {Piece::LeftOdd, 9, 5, {4, 5, 6, 7, 8}},
        {Piece::RightOdd, 9 | 0x0800, 3, {8, 7, 6, 5, 4}},
    };
    for (const Case& c : CASES) {
        MemorySurface s;
        prepare(s, 32);
        run({c.piece, Rule::B, c.entry, 0, 8, c.fine}, 32);
        for (size_t j = 0; j < c.colours.size(); ++j)
            EXPECT_EQ(surfaceColor(s, originX + static_cast<int>(j), originY + 4), schemeColor(c.colours[j]));
        const uint8_t* after = s.pixels + (originY + 4) * s.pitch + (originX + c.colours.size()) * 4;
        EXPECT_EQ(after[0], memorySurfaceGuardByte) << "nothing right of the piece";
    }
}

TEST_F(TileTest, VerticallyFlippedTopPieceShowsTheLastPatternRowsFirst)
{
    // Row r of tile 12 is all colour r + 1.
    uint32_t rows[8];
    for (uint32_t r = 0; r < 8; ++r) rows[r] = (r + 1) * 0x11111111u;
    putTile(12, rows);
    MemorySurface s;
    prepare(s, 16);
    run({Piece::Rows, Rule::B, 12 | 0x1000, 0, 3, 0}, 16);
    // Display rows 5, 6, 7 of the flipped tile are pattern rows 2, 1, 0.
    EXPECT_EQ(surfaceColor(s, originX, originY + 0), schemeColor(3));
    EXPECT_EQ(surfaceColor(s, originX, originY + 1), schemeColor(2));
    EXPECT_EQ(surfaceColor(s, originX, originY + 2), schemeColor(1));
    EXPECT_EQ(s.pixels[(originY + 3) * s.pitch + originX * 2], memorySurfaceGuardByte);
}

TEST_F(TileTest, PatternAddressIgnoresTheFlagBits)
{
    // Pattern 2047 lies at 0xFFE0-0xFFFF; entry 0xFFFF is that pattern, palette 3, both flips.
    uint32_t rows[8];
    for (uint32_t r = 0; r < 8; ++r) rows[r] = 0x10000000u * (r + 1) | 0x0000000Fu;
    putTile(2047, rows);
    putSolidTile(0, 0);
    check({Piece::Whole, Rule::High, 0xFFFF, 0, 8, 0}, 0);
    MemorySurface s;
    prepare(s, 32);
    run({Piece::Whole, Rule::High, 0xFFFF, 0, 8, 0}, 32);
    // Both flips: display (0, 0) is pattern (7, 7), colour 15 of palette 3.
    EXPECT_EQ(surfaceColor(s, originX, originY), schemeColor(63));
    EXPECT_EQ(surfaceColor(s, originX + 7, originY + 7), schemeColor(48 + 1));
}

TEST_F(TileTest, RowsZeroDrawsNothing)
{
    for (Piece piece : {Piece::Rows, Piece::LeftOdd, Piece::RightEven})
        check({piece, Rule::High, 0x0123, 0, 0, piece == Piece::LeftOdd ? 3u : 2u}, 0);
}

TEST_F(TileTest, PlaneALowRoutinesRespectHighPriorityTags)
{
    check({Piece::Whole, Rule::A, 0x2345, 0, 8, 0}, 1);   // nothing drawn, tags stay 1
    check({Piece::Rows, Rule::A, 0x2345, 1, 5, 0}, 0);    // drawn, tags stay 0
    check({Piece::Whole, Rule::High, 0x2345, 0, 8, 0}, 0);  // tagged 1 only where opaque
    check({Piece::Whole, Rule::B, 0x2345, 0, 8, 0}, 1);   // plane B ignores tags and leaves them
}

TEST_F(TileTest, TwentyFourBitStoresTouchExactlyThreeBytes)
{
    // Opaque, transparent, opaque ...: the transparent pixels' bytes must stay guard bytes.
    const uint32_t rows[8] = {0x10101010, 0x01010101, 0x10101010, 0x01010101,
                              0x10101010, 0x01010101, 0x10101010, 0x01010101};
    putTile(20, rows);
    setCram(0, 1, 0);  // colour 1 is black: every stored byte becomes 0
    MemorySurface s;
    prepare(s, 24);
    run({Piece::Whole, Rule::B, 20, 0, 8, 0}, 24);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t* p = s.pixels + (originY + y) * s.pitch + (originX + x) * 3;
            const uint8_t want = ((x + y) & 1) == 0 ? 0 : memorySurfaceGuardByte;
            for (int b = 0; b < 3; ++b) ASSERT_EQ(p[b], want) << x << ", " << y;
        }
}

// Rows of one colour and wholly solid tiles are drawn a row or a tile at a time: over tags that
// differ pixel by pixel, and with one row of an otherwise solid tile spoilt (another colour, one
// transparent pixel), every pixel and tag must still follow its rule.
TEST_F(TileTest, SolidRowsAndTilesFollowTheRulesOverMixedTags)
{
    std::mt19937 rng(77);
    // Tile 30 solid colour 5; tiles 31-38 solid colour 5 but row k is colour 9; tiles 39-46
    // solid but row k has a transparent pixel at column k.
    putSolidTile(30, 5);
    for (uint32_t k = 0; k < 8; ++k) {
        uint32_t rows[8];
        for (uint32_t& r : rows) r = 0x55555555u;
        rows[k] = 0x99999999u;
        putTile(31 + k, rows);
        rows[k] = 0x55555555u & ~(0xF0000000u >> (4 * k));
        putTile(39 + k, rows);
    }
    for (uint32_t tile = 30; tile < 47; ++tile)
        for (Rule rule : {Rule::B, Rule::A, Rule::High})
            for (Piece piece : {Piece::Whole, Piece::Rows, Piece::LeftOdd})
                for (uint32_t flips = 0; flips < 4; ++flips) {
                    const TileCase c{piece, rule, (flips << 11) | (1u << 13) | tile, flips & 1,
                                     piece == Piece::Whole ? 8u : 5u, 3};
                    SCOPED_TRACE(testing::Message() << "tile " << tile << " rule " << int(rule) << " piece "
                                                    << int(piece) << " flips " << flips);
                    for (uint32_t depth : ALL_DEPTHS) {
                        SCOPED_TRACE(depth);
                        MemorySurface s;
                        prepare(s, depth);
                        std::memset(drawBuffer, 0, drawBufferSize);
                        uint8_t startTags[8][8];
                        for (int i = 0; i < 8; ++i)
                            for (int j = 0; j < 8; ++j) {
                                // Whole rows of 0 or of 1 as well as mixed rows.
                                startTags[i][j] = static_cast<uint8_t>(i < 2 ? i : rng() & 1);
                                drawBuffer[(originY - 8 + i) * 320 + originX + j] = startTags[i][j];
                            }
                        run(c, depth);
                        ASSERT_TRUE(memorySurfaceGuardsIntact(s));
                        expectPieceArea(c, s, startTags);
                        if (HasFatalFailure()) return;
                        // Nothing right of or below the piece.
                        for (int i = 0; i < 9; ++i) {
                            const uint8_t* p = s.pixels + (originY + i) * s.pitch + (originX + 8) * s.bytesPerPixel;
                            ASSERT_EQ(p[0], memorySurfaceGuardByte);
                        }
                        for (int j = 0; j < 8; ++j) {
                            const uint8_t* p = s.pixels + (originY + 8) * s.pitch + (originX + j) * s.bytesPerPixel;
                            ASSERT_EQ(p[0], memorySurfaceGuardByte);
                        }
                    }
                }
}

}  // namespace

// Renderer entry points that are not built yet: the smallest definitions that keep the program
// linking.
#include "vdp/render/renderer.h"
#include "vdp/vdp.h"

void vdpScanLineSprites(int) {}
void vdpBuildSpriteList() {}

#define VDP_PENDING_COPY(S)                                   \
    void vdpDrawPlanesLine##S(uint32_t) {}                    \
    void vdpDrawSpritesFrame##S(int16_t, int32_t) {}          \
    void vdpDrawSpritesLine##S(int16_t, int32_t) {}
VDP_PENDING_COPY(16)
VDP_PENDING_COPY(24)
VDP_PENDING_COPY(32)

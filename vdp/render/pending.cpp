// Sprite scan entry points that are not built yet.
#include "vdp/vdp.h"

void vdpScanLineSprites(int) {}
void vdpBuildSpriteList() {}

// The VDP's memories and the buffers of their per-line snapshots.
#include "vdp/vdp.h"

uint8_t* vram = nullptr;
uint8_t* displayVsram = nullptr;
uint8_t* displayHScrollRam = nullptr;
uint8_t* displayCram = nullptr;
uint8_t* drawBuffer = nullptr;
uint8_t cram[cramSize];
uint8_t vsram[vsramSize];

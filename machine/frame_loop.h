// The frame loop that the program and the headless runner share: a batch of emulated frames, each
// the pad poll, the V-blank lines, the active lines of the draw quality and the frame's sound (or,
// without sound, the GYM log's end-of-frame record); and the renderer root for the frame latched.
#pragma once
#include <cstdint>

// 1 when the last frame run latched its per-line VDP state (the draw quality High, line mode),
// 0 when it latched the frame's state once (Low, frame mode); what the renderer root is told.
extern uint32_t frameLineMode;

// Runs `frames` frames; only the last one latches for the renderer. -1 as soon as a line loop
// reports the 68000 halted, else 0.
int runEmulatedFrames(uint32_t frames, uint32_t soundOn, uint32_t drawQuality);

// The renderer root for the surface depth; other depths draw nothing.
void renderLatchedFrame(uint32_t depth, uint32_t layerMask, uint32_t highColorMode);
// 1 when the last latched frame is H32 (line 0's register 12 bit 7 clear).
int latchedFrameIsH32();

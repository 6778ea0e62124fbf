// The frame loop: the per-frame sequence of the scheduler's line loops, the pad poll and the
// frame's sound.
#include "machine/frame_loop.h"

#include "machine/io.h"
#include "machine/scheduler.h"
#include "sound/gym_log.h"
#include "sound/sound.h"
#include "vdp/render/renderer.h"
#include "vdp/registers.h"
#include "vdp/vdp.h"

// Set before each frame's active lines and read later by renderLatchedFrame, so the renderer gets
// the mode the frame was run with, even if the draw quality has changed since.
uint32_t frameLineMode = 0;

int runEmulatedFrames(uint32_t frames, uint32_t soundOn, uint32_t drawQuality)
{
    for (uint32_t i = 0; i < frames; ++i) {
        // With 3 frames this holds only at i = 2; with 0 frames the loop never runs and
        // frameLineMode keeps its earlier value.
        bool last = i + 1 == frames;
        ioPollInput();
        if (runVBlankLines() < 0) return -1;
        int result;
        if (drawQuality) {
            frameLineMode = 1;
            result = last ? runActiveLinesLineMode() : runActiveLines();
        } else {
            frameLineMode = 0;
            result = runActiveLinesFrameMode(last ? 1 : 0);
        }
        // Leaving here skips the sound step, so a halted frame adds neither sound nor a GYM log
        // record.
        if (result < 0) return -1;
        if (soundOn) soundRenderFrame();
        else if (gymLogging) gymLogFlushFrame();
    }
    return 0;
}

void renderLatchedFrame(uint32_t depth, uint32_t layerMask, uint32_t highColorMode)
{
    switch (depth) {
    case 16: vdpRenderFrame16(layerMask, highColorMode, frameLineMode); break;
    case 24: vdpRenderFrame24(layerMask, frameLineMode); break;
    case 32: vdpRenderFrame32(layerMask, frameLineMode); break;
    default: break;
    }
}

int latchedFrameIsH32() { return vdpIsH40(vdpLineRegs[0].regs) ? 0 : 1; }

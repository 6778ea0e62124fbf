// The SN76489-type PSG: three square-wave tones and a noise channel, each with a 4-bit volume.
#pragma once
#include <cstdint>

constexpr uint32_t PSG_CLOCK = 3579545;

struct PsgState {
    uint32_t latch;          // register selected by the last byte with bit 7 set
    uint32_t tone[3];        // 10-bit period registers
    uint32_t volume[3];      // 0 loudest, 15 silent
    uint32_t noiseMask;      // 0x10000, or 0x12000 with noise control bit 2
    uint32_t noiseRate;      // noise control bits 1-0
    uint32_t noiseOut;
    uint32_t noiseVolume;
    uint32_t tonePhase[3];   // within the current half period, in 1/64 sample units
    uint32_t toneOut[3];     // 0 or 1
    uint32_t noisePhase;     // within the current noise step, in 1/64 sample units
    uint32_t noiseShift;     // 17-bit shift register
};

extern PsgState psgState;
extern uint32_t psgPeriodTable[1024];  // half period by period register, 1/64 sample units
extern uint32_t psgVolumeTable[16];

void psgWritePort(uint32_t value);  // both CPUs' port (68000 C00011, Z80 7F11)
void psgWrite(uint32_t value);
void psgReset();
// Copies the registers (latch, periods, volumes, noise control) of a saved state into the chip;
// its phases, outputs and noise register stay as they are.
void psgRestoreRegisters(const PsgState* saved);
void psgBuildTables(uint32_t clock, uint32_t rate);
int32_t psgSample();
// True while all four volumes are 15: every sample is then 0, whatever the generators do.
bool psgSilent();
// Moves the tones and the noise on by n samples exactly as n calls of psgSample would.
void psgAdvance(uint32_t samples);
// Adds n samples into acc, each the value psgSample would return, leaving the chip as n calls of
// psgSample would.
void psgMix(int32_t* acc, uint32_t samples);

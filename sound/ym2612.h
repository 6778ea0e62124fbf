// The YM2612 FM synthesiser as the two CPUs reach it.
#pragma once
#include <cstdint>

uint8_t ym2612Read68k(uint32_t address);
void ym2612Write68k(uint32_t address, uint32_t value);
void ym2612AdvanceTimers(int32_t z80Cycles);

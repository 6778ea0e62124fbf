// The Z80 sound CPU.
#pragma once
#include <cstdint>

void z80Init(uint8_t* ram);
void z80Reset();
int32_t z80Run(int32_t cycles);
void z80Interrupt(uint8_t data);

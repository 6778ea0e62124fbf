// The SN76489-type PSG.
#pragma once
#include <cstdint>

void psgWritePort(uint32_t value);

// The I/O area (version register, pad ports) and the bridges to the front end's input code.
#pragma once
#include <cstdint>
#include "machine/input_types.h"

extern uint8_t ioRegs[32];
extern uint32_t ioCountry;     // 0 auto, 1 Japan, 2 USA, 3 Europe
extern PadState padState[2];

void ioReset();
uint8_t ioReadByte(uint32_t address);
void padWriteData(int port, uint32_t value);
void padWriteCtrl1(uint32_t value);
void padWriteCtrl2(uint32_t value);
void padCheckTimeout(int port);
void ioPollInput();
void applyIniKeyMaps();
void storeIniKeyMaps();

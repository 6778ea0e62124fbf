// The I/O area (version register, pad ports) and the pad poll through the front end's face
// (machine/front_end.h).
#pragma once
#include <cstdint>
#include "machine/input_types.h"

constexpr uint32_t ioAreaStart = 0xA10000;
constexpr uint32_t ioAreaSize = 32;

extern uint8_t ioRegs[ioAreaSize];  // byte image of A10000-A1001F; [1] is the version register
extern uint32_t ioCountry;          // 0 auto, 1 Japan, 2 USA, 3 Europe
extern uint8_t padCtrl[2];          // control registers; bit 6 set = the 68000 drives TH
extern uint8_t padPhase[2];         // TH level (3-button pad or none), or the 6-button step 0..9
extern uint32_t padEdgeTime[2];     // cycle clock when the 6-button sequence last reached step 1 or 2
extern PadState padState[2];

void ioPowerOn();  // the pad edge times of a fresh program
void ioReset();
uint8_t ioReadByte(uint32_t address);
void padWriteData(int port, uint32_t value);
void padWriteCtrl1(uint32_t value);
void padWriteCtrl2(uint32_t value);
uint8_t padReadData(int port);
void padCheckTimeout(int port);
void ioPollInput();  // the front end's pollInput, which fills padState

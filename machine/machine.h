// The console board: machine lifecycle and ROM loading, power-on and the error latch.
// The scheduler, its line timing, the frame loop, memory map, I/O area, Z80 bus side, backup RAM
// and the face to the front end have headers of their own in this folder (scheduler.h,
// line_timing.h, frame_loop.h, memory_map.h, io.h, z80_bus.h, backup_ram.h, front_end.h).
#pragma once
#include <cstddef>
#include <cstdint>

// --- error latch ---------------------------------------------------------------------------------
enum : uint32_t {
    ERROR_NONE = 0,
    ERROR_FILE_OPEN = 1,
    ERROR_DIRECTDRAW_INIT = 2,
    ERROR_DISPLAY_MODE = 3,
    ERROR_MEMORY_ALLOC = 4,
    ERROR_ROM_LOAD = 5,
    ERROR_CPU = 6,
    ERROR_CPU_BUS = 7,
    ERROR_CPU_ADDRESS = 8,
};
constexpr int errorMessageCount = 9;
extern const char* const ERROR_MESSAGES[errorMessageCount];
extern uint32_t errorCode;

void setError(uint32_t code);   // keeps the first error: latches only while errorCode is 0
void clearError();
int showError(void* ownerWindow);  // -1 after showing the latched error, 0 when none is latched

// --- emulated memories ---------------------------------------------------------------------------
constexpr uint32_t memSizeDefault = 0x410000;  // 4 MB ROM image + 64 KB work RAM
constexpr uint32_t romImageSize = 0x400000;
constexpr uint32_t workRamOffset = 0x400000;
constexpr uint32_t workRamSize = 0x10000;
constexpr uint32_t backUpMemSize = 32768;
constexpr uint32_t z80RamSize = 8192;
constexpr uint32_t maxRomFileBytes = 0x400200;  // 4 MB of image plus an SMD header
constexpr size_t romPathSize = 256;

extern uint32_t memSize;
extern uint8_t* mem;
extern uint8_t* workRam;
extern uint8_t* backUpMem;
extern uint8_t* backUpMemTmp;
extern uint8_t* z80Ram;
extern uint8_t cartRegs[16];

// --- lifecycle -----------------------------------------------------------------------------------
extern uint8_t machineLoaded;
extern char romPath[romPathSize];
extern uint16_t frameCount;

// 1: the 68000's dispatch tables, the same at every start, are built at the first start and kept
// from then on (set by the fuzz targets, which start a machine per input); 0, the default: built
// at every start and released at every stop.
extern uint8_t keepM68kOpTables;

// The state that a freshly started program holds in the few places that survive a machine start
// and a sound start (the Z80's bus request and reset line, the pad edge times, the sound chips'
// generators) and a clear error latch: so that a tool or a test that starts machine after
// machine starts each one as the program's first.
void powerOnMachine();
int startMachine(const char* path);
void stopMachine();
void resetMachine();
int allocMachineMemory();
void freeMachineMemory();
int loadProgram(const char* path);
int32_t convertSmdImage(uint8_t* image, int32_t size);
void printCpuBanner();

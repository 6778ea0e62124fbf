// Machine lifecycle: power-on, loading a ROM image into fresh emulated memories, stopping,
// resetting, and the single error latch through which failures reach the user.
#include "machine/machine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "m68k/m68k.h"
#include "machine/backup_ram.h"
#include "machine/io.h"
#include "machine/memory_map.h"
#include "machine/z80_bus.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/paths.h"
#include "sound/sound.h"
#include "vdp/vdp.h"
#include "z80/z80.h"

const char* const ERROR_MESSAGES[errorMessageCount] = {
    "-",
    "file open error.",
    "DirectDraw initialize error.",
    "change display mode.(16bit or 32bit color)",
    "Memory Alloc error.",
    "Rom file load error.",
    "68000 cpu error. emulation stopped.",
    "68000 cpu bus error. emulation stopped.",
    "68000 cpu address error. emulation stopped.",
};
uint32_t errorCode = 0;

uint32_t memSize = 0;
uint8_t* mem = nullptr;
uint8_t* workRam = nullptr;
uint8_t* backUpMem = nullptr;
uint8_t* backUpMemTmp = nullptr;
uint8_t* z80Ram = nullptr;
uint8_t cartRegs[16];

uint8_t machineLoaded = 0;
uint8_t keepM68kOpTables = 0;
char romPath[romPathSize];
uint16_t frameCount = 0;


constexpr int32_t smdHeaderSize = 512;
constexpr int32_t smdBlockSize = 16384;
// The vectors and the header: a shorter file is no cartridge.
constexpr long minRomFileBytes = 0x200;

void setError(uint32_t code)
{
    if (errorCode == 0) errorCode = code;
}

void clearError()
{
    errorCode = 0;
}

int showError(void* ownerWindow)
{
    if (errorCode == 0) return 0;
    std::string text = errorCode < errorMessageCount ? ERROR_MESSAGES[errorCode] : ERROR_MESSAGES[0];
    // The cause of the failure (a folder or a device named as the ROM, a path too long) goes in
    // the same box, so the user sees one message that says what went wrong.
    std::string causes = fileProblems();
    while (!causes.empty() && causes.back() == '\n') causes.pop_back();
    if (!causes.empty()) text += "\n\n" + causes;
    clearFileProblems();
    hostShowMessage(ownerWindow, text.c_str(), "error");
    return -1;
}

void printCpuBanner()
{
    std::printf("68000 cpu emulator  version 0.00\n");
}

void powerOnMachine()
{
    z80BusRequest = 0;
    z80ResetAsserted = 1;
    ioPowerOn();
    soundPowerOn();
    clearError();
}

namespace {

struct MachineBuffer {
    uint8_t** slot;
    uint32_t size;
    bool cleared;
    const char* name;
};

// Allocation order, sizes and console names of the emulated memories.
const MachineBuffer MACHINE_BUFFERS[] = {
    {&mem, memSizeDefault, true, "mem"},
    {&backUpMem, backUpMemSize, true, "backUpMem"},
    {&backUpMemTmp, backUpMemSize, false, "backUpMemTmp"},
    {&vram, vramSize, true, "vram"},
    {&displayVsram, displayVsramSize, false, "displayVsram"},
    {&displayHScrollRam, displayHScrollRamSize, false, "displayHScrollRam"},
    {&displayCram, displayCramSize, false, "display cram"},
    {&drawBuffer, drawBufferSize, false, "drawBuffer"},
    {&z80Ram, z80RamSize, true, "z80Ram"},
};

// Releases everything a failed start allocated, without saving any backup RAM.
void releaseFailedStart()
{
    if (!keepM68kOpTables) m68kFreeOpTables();
    freeMachineMemory();
}

}  // namespace

int allocMachineMemory()
{
    memSize = memSizeDefault;
    for (const MachineBuffer& buffer : MACHINE_BUFFERS) {
        auto* block = static_cast<uint8_t*>(std::malloc(buffer.size));
        if (block == nullptr) {
            std::printf("malloc error for %s.\n", buffer.name);
            freeMachineMemory();
            return 0;
        }
        if (buffer.cleared) std::memset(block, 0, buffer.size);
        *buffer.slot = block;
    }
    workRam = mem + workRamOffset;
    memoryMapChanged();
    std::memset(cram, 0, sizeof cram);
    std::memset(vsram, 0, sizeof vsram);
    // Fresh VRAM and line slots hold nothing that the line scan parsed, the line-mode planes
    // decoded or the latches copied.
    vdpSpriteCacheStale = 1;
    vdpPlaneCacheStale = 1;
    vdpForgetLineLatches();
    std::memset(cartRegs, 0, sizeof cartRegs);
    backUpStart = 0;
    backUpEnd = 0;
    backUpBufferSize = backUpMemSize;
    z80BankBitCount = 0;
    z80BankBase = 0;
    return 1;
}

void freeMachineMemory()
{
    for (const MachineBuffer& buffer : MACHINE_BUFFERS) {
        std::free(*buffer.slot);
        *buffer.slot = nullptr;
    }
    workRam = nullptr;
    memoryMapChanged();
}

int32_t convertSmdImage(uint8_t* image, int32_t size)
{
    if (size < smdHeaderSize || (size & (smdBlockSize - 1)) != smdHeaderSize) return -1;
    const int32_t imageBytes = size - smdHeaderSize;
    auto* work = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
    if (work == nullptr) return -1;
    std::memcpy(work, image + smdHeaderSize, static_cast<size_t>(imageBytes));
    // Each 16 KB block holds its 8 KB of odd bytes first, then its 8 KB of even bytes.
    constexpr int32_t half = smdBlockSize / 2;
    for (int32_t block = 0; block < imageBytes; block += smdBlockSize) {
        for (int32_t i = 0; i < half; ++i) {
            image[block + 2 * i + 1] = work[block + i];
            image[block + 2 * i] = work[block + half + i];
        }
    }
    std::free(work);
    return imageBytes;
}

namespace {

// True when the three characters after the last '.' of the file's own name are "smd" in any case.
bool isSmdName(const char* path)
{
    const char* dot = pathExtensionDot(path);
    if (dot == nullptr) return false;
    const char want[] = "smd";
    for (int i = 0; i < 3; ++i) {
        const char c = dot[1 + i];
        if (c == '\0' || (c | 0x20) != want[i]) return false;
    }
    return true;
}

}  // namespace

int loadProgram(const char* path)
{
    // Only a regular file is opened: a FIFO would block in the open, a device never end.
    const FileKind kind = fileKindOf(path);
    if (kind == FILE_FOLDER || kind == FILE_OTHER) {
        noteFileProblem(path, kind == FILE_FOLDER ? "a folder, not a ROM file" : "not a regular file");
        setError(ERROR_ROM_LOAD);
        return 0;
    }
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        setError(ERROR_ROM_LOAD);
        return 0;
    }
    // A directory opens on some hosts but has no length; treat any failed seek or tell as empty.
    long size = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
        if (size < 0) size = 0;
        std::fseek(file, 0, SEEK_SET);
    }
    if (size > static_cast<long>(maxRomFileBytes)) size = maxRomFileBytes;
    const size_t got = size > 0 ? std::fread(mem, 1, static_cast<size_t>(size), file) : 0;
    const bool unreadable = got == 0 && std::ferror(file) != 0;  // a directory, say
    std::fclose(file);
    if (unreadable) {
        setError(ERROR_ROM_LOAD);
        return 0;
    }
    if (static_cast<long>(got) < minRomFileBytes) {
        noteFileProblem(path, "shorter than a cartridge header (512 bytes)");
        setError(ERROR_ROM_LOAD);
        return 0;
    }
    // Any other short read is used as it comes.

    if (isSmdName(path)) convertSmdImage(mem, static_cast<int32_t>(size));

    if (!setBackUpWindow()) {
        setError(ERROR_MEMORY_ALLOC);
        return 0;
    }
    return 1;
}

int startMachine(const char* path)
{
    if (machineLoaded) stopMachine();
    vdpReset();
    printCpuBanner();

    if (!allocMachineMemory()) {
        setError(ERROR_MEMORY_ALLOC);
        return 0;
    }
    if ((!keepM68kOpTables || m68kOpTable == nullptr) && !m68kBuildOpTables()) {
        freeMachineMemory();
        setError(ERROR_MEMORY_ALLOC);
        return 0;
    }
    if (path == nullptr || path[0] == '\0') {
        releaseFailedStart();
        std::printf("fileName error.\n");
        return 0;
    }
    // romPath names the save file: a path that does not fit is refused, never cut short.
    if (std::strlen(path) >= romPathSize) {
        releaseFailedStart();
        noteFileProblem(pathFileName(path), "the ROM's path is longer than 255 characters");
        setError(ERROR_ROM_LOAD);
        std::printf("loadProgram error.\n");
        return 0;
    }
    if (!loadProgram(path)) {
        releaseFailedStart();
        std::printf("loadProgram error.\n");
        return 0;
    }
    ioReset();
    copyWindowToBackUpMemTmp();
    if (!loadBackUpMem(path)) {
        if (!loadBackUpMemAlt(path, 0)) loadBackUpMemAlt(path, 1);
    }
    std::strcpy(romPath, path);
    m68kClearRegisters();
    m68kReset();
    z80Init(z80Ram);
    z80Reset();
    z80ResetAsserted = 1;  // power-on holds the Z80 in reset until the program releases it
    machineLoaded = 1;
    frameCount = 0;
    return 1;
}

void stopMachine()
{
    if (!machineLoaded) return;
    saveBackUpMem(romPath);
    if (!keepM68kOpTables) m68kFreeOpTables();
    freeMachineMemory();
    machineLoaded = 0;
}

void resetMachine()
{
    if (!machineLoaded) return;
    m68kClearRegisters();
    m68kReset();
    z80Reset();
    z80ResetAsserted = 1;  // the console's reset holds the Z80's reset line too
    ioReset();
}

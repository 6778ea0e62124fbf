// Cartridge backup RAM: the window that the header declares, its swapping with the ROM bytes
// under it through the cartridge register at A130F1, and its files in the save folder.
#include "machine/backup_ram.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "machine/front_end.h"
#include "machine/machine.h"
#include "machine/memory_map.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/paths.h"

uint32_t backUpStart = 0;
uint32_t backUpEnd = 0;
uint32_t backUpMapped = 0;
uint32_t backUpOverlapsRom = 0;
uint32_t backUpMappedOut = 0;
uint32_t backUpBufferSize = backUpMemSize;

namespace {

constexpr uint8_t flagPresent = 0x40;
constexpr uint8_t markerValue = 0x20;
constexpr uint8_t accessTypeMask = 0x18;
constexpr uint8_t accessEveryByte = 0x00;  // 0x10 even and 0x18 odd addresses use every second byte

constexpr uint32_t copyAddressMask = 0xFFFFFE;
constexpr uint32_t maxFileSize = 0x10000;  // a window this large or larger has no file

constexpr uint32_t addressMask = 0xFFFFFF;
// The cartridge's own space ends where work RAM begins behind mem; the header's system fields
// (0x100-0x1FF) hold the declaration itself and are never backup RAM.
constexpr uint32_t cartridgeSpaceEnd = 0x400000;
constexpr uint32_t headerFirst = 0x100;
constexpr uint32_t headerLast = 0x1FF;
constexpr uint32_t deviceStart = 0xA00000;  // A00000-DFFFFF: Z80 RAM, sound, I/O, VDP
constexpr uint32_t deviceEnd = 0xDFFFFF;


const char* const ALT_EXTENSIONS[2] = {".GSV", ".KSB"};

bool everyByte()
{
    return (m68kReadByte(backUpHeaderFlags) & accessTypeMask) == accessEveryByte;
}

// The stretch of mem that the copies move: whole longs from the window's start (made even) to
// its end, never past the side buffers or the cartridge space. Nothing without a window.
struct WindowSpan {
    uint32_t start;
    uint32_t bytes;
};

uint32_t spanBytes(uint32_t start, uint32_t end)
{
    const uint32_t from = start & copyAddressMask;
    return ((end - from + 3) >> 2) * 4;
}

WindowSpan windowSpan()
{
    if (mem == nullptr || backUpMem == nullptr || backUpMemTmp == nullptr || backUpStart == 0) return {0, 0};
    const uint32_t start = backUpStart & copyAddressMask;
    if (start >= memSize) return {start, 0};
    // Whole longs may run up to three bytes past the window's end: never into work RAM.
    const uint32_t bytes = std::min(spanBytes(backUpStart, backUpEnd), backUpBufferSize);
    return {start, std::min({bytes, memSize - start, cartridgeSpaceEnd - start})};
}

// File bytes go through the memory map, whose window test keeps writes below A00000 inside
// [backUpStart, backUpEnd] and mem. From A00000 up (Z80 RAM, sound, I/O, VDP, work RAM) the map
// has no such test, so a crafted header or an oversized file is kept below it.
bool belowDevices(uint32_t address)
{
    return (address & addressMask) < deviceStart;
}

// Reading device addresses has side effects (VDP and pad ports); they save as 0.
uint8_t readForSave(uint32_t address)
{
    const uint32_t a = address & addressMask;
    if (a >= deviceStart && a <= deviceEnd) return 0;
    return m68kReadByte(a);
}

// How a file's bytes map onto the window: size bytes, one every step addresses from backUpStart.
// A size of 0 means the window is unusable for a file.
struct FileLayout {
    uint32_t size;
    uint32_t step;
};

FileLayout checkedLayout(uint32_t size, uint32_t step) { return {size < maxFileSize ? size : 0, step}; }

// The ".RAM" file: one byte per window address, or one per used address for the even/odd access
// types (and for 0x08, which steps by two as well).
FileLayout ramFileLayout()
{
    const uint32_t span = backUpEnd - backUpStart;
    return everyByte() ? checkedLayout(span + 1, 1) : checkedLayout((span >> 1) + 1, 2);
}

// The ".GSV" and ".KSB" files: every address of the window, whatever the access type.
FileLayout wholeWindowLayout()
{
    return checkedLayout(backUpEnd - backUpStart + 1, 1);
}

// The path of a ROM's file with the extension, when it can have one: a save folder, a loaded
// image and a header that declares backup RAM.
bool backUpFileReady(char (&filePath)[romPathSize], const char* romPath, const char* extension)
{
    return mem != nullptr && backUpStart != 0 && backUpHeaderDeclared() &&
           makeBackUpFilePath(filePath, sizeof filePath, romPath, extension);
}

// True while the window in mem holds the current backup RAM contents; otherwise they wait in
// backUpMem and the window shows the bytes of backUpMemTmp.
bool windowHoldsBackUp()
{
    if (backUpMapped != 0) return true;
    return backUpOverlapsRom == 0 && backUpMappedOut == 0;
}

// Reads up to layout.size bytes of the file into the window.
int loadFileIntoWindow(const char* filePath, FileLayout layout)
{
    if (layout.size == 0) return 0;
    // Only a regular file is opened: a FIFO or a device would block or never end.
    const FileKind kind = fileKindOf(filePath);
    if (kind == FILE_MISSING) return 0;
    if (kind != FILE_REGULAR) {
        noteFileProblem(filePath, "not a regular file; the save was not read");
        return 0;
    }
    FILE* file = std::fopen(filePath, "rb");
    if (file == nullptr) return 0;
    static uint8_t buffer[maxFileSize];
    const size_t got = std::fread(buffer, 1, layout.size, file);
    std::fclose(file);
    if (got == 0) return 0;  // empty or unreadable (a folder, say): nothing loaded
    for (size_t i = 0; i < got; ++i) {
        const uint32_t address = backUpStart + static_cast<uint32_t>(i) * layout.step;
        if (belowDevices(address)) m68kWriteByte(address, buffer[i]);
    }
    copyWindowToBackUpMem();
    if (backUpOverlapsRom != 0 && backUpMapped == 0) copyBackUpMemTmpToWindow();
    return 1;
}

// The bytes of an existing file past the first size ones, which a save must keep: a file that
// another program or window size wrote is never shortened.
std::vector<uint8_t> fileTail(const char* filePath, uint32_t size)
{
    std::vector<uint8_t> tail;
    if (fileKindOf(filePath) != FILE_REGULAR) return tail;
    FILE* file = std::fopen(filePath, "rb");
    if (file == nullptr) return tail;
    if (std::fseek(file, static_cast<long>(size), SEEK_SET) == 0) {
        uint8_t chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) tail.insert(tail.end(), chunk, chunk + got);
    }
    std::fclose(file);
    return tail;
}

}  // namespace

bool backUpWindowUsable(uint32_t start, uint32_t end)
{
    start &= addressMask;
    end &= addressMask;
    if (start == 0 || start > end || end >= cartridgeSpaceEnd) return false;
    return end < headerFirst || start > headerLast;
}

int setBackUpWindow()
{
    backUpStart = 0;
    backUpEnd = 0;
    backUpMapped = 0;
    backUpMappedOut = 0;
    backUpOverlapsRom = 0;
    if (mem == nullptr || !backUpHeaderDeclared()) return 1;
    const uint32_t start = m68kReadLong(backUpHeaderStart) & addressMask;
    const uint32_t end = m68kReadLong(backUpHeaderEnd) & addressMask;
    if (!backUpWindowUsable(start, end)) return 1;  // the cartridge has no backup RAM
    // The side buffers hold the whole window, however large the header makes it.
    const uint32_t bytes = std::max(spanBytes(start, end), backUpMemSize);
    if (bytes > backUpBufferSize) {
        auto* contents = static_cast<uint8_t*>(std::calloc(bytes, 1));
        auto* romBytes = static_cast<uint8_t*>(std::malloc(bytes));
        if (contents == nullptr || romBytes == nullptr) {
            std::free(contents);
            std::free(romBytes);
            std::printf("malloc error for backUpMem.\n");
            return 0;
        }
        std::free(backUpMem);
        std::free(backUpMemTmp);
        backUpMem = contents;
        backUpMemTmp = romBytes;
        backUpBufferSize = bytes;
    }
    backUpStart = start;
    backUpEnd = end;
    backUpOverlapsRom = (m68kReadLong(backUpHeaderRomEnd) & addressMask) >= start ? 1 : 0;
    return 1;
}

bool backUpHeaderDeclared()
{
    return (m68kReadByte(backUpHeaderFlags) & flagPresent) != 0 && m68kReadByte(backUpHeaderMarker) == markerValue;
}

int makeBackUpFilePath(char* out, size_t size, const char* romPath, const char* extension)
{
    const char* folder = getSaveDirectory();
    if (out == nullptr || size == 0 || romPath == nullptr || folder == nullptr || folder[0] == '\0') return 0;
    // The extension replaces the ROM file name's own (from its last '.'), so that "game.v1.bin"
    // and "game.v2.bin" keep saves of their own; folders above the ROM never count.
    const char* name = pathFileName(romPath);
    const char* dot = pathExtensionDot(romPath);
    std::string saveName(name, dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name));
    saveName += extension;
    const std::string path = pathJoin(folder, saveName.c_str());
    if (path.size() >= size) return 0;  // refused rather than cut short
    std::memcpy(out, path.c_str(), path.size() + 1);
    return 1;
}

void copyWindowToBackUpMemTmp()
{
    // Taken once per start: from here the window shows what the image put there.
    backUpMappedOut = 0;
    const WindowSpan span = windowSpan();
    if (span.bytes != 0) std::memcpy(backUpMemTmp, mem + span.start, span.bytes);
}

void copyWindowToBackUpMem()
{
    const WindowSpan span = windowSpan();
    if (span.bytes != 0) std::memcpy(backUpMem, mem + span.start, span.bytes);
}

void copyBackUpMemTmpToWindow()
{
    const WindowSpan span = windowSpan();
    if (span.bytes != 0) std::memcpy(mem + span.start, backUpMemTmp, span.bytes);
}

void copyBackUpMemToWindow()
{
    const WindowSpan span = windowSpan();
    if (span.bytes != 0) std::memcpy(mem + span.start, backUpMem, span.bytes);
}

void backUpMemOn()
{
    if (backUpMapped != 0 || backUpStart == 0) return;
    // A window past the ROM that was never mapped out already holds the live contents, newer
    // than the copy in backUpMem.
    if (!windowHoldsBackUp()) copyBackUpMemToWindow();
    backUpMapped = 1;
    backUpMappedOut = 0;
}

void backUpMemOff()
{
    if (backUpMapped == 0 || backUpStart == 0) return;
    copyWindowToBackUpMem();
    copyBackUpMemTmpToWindow();
    backUpMapped = 0;
    backUpMappedOut = 1;
}

int loadBackUpMem(const char* romPath)
{
    char filePath[romPathSize];
    if (!backUpFileReady(filePath, romPath, ".RAM")) return 0;
    return loadFileIntoWindow(filePath, ramFileLayout());
}

int loadBackUpMemAlt(const char* romPath, int kind)
{
    if (kind != 0 && kind != 1) return 0;
    char filePath[romPathSize];
    if (!backUpFileReady(filePath, romPath, ALT_EXTENSIONS[kind])) return 0;
    return loadFileIntoWindow(filePath, wholeWindowLayout());
}

int saveBackUpMem(const char* romPath)
{
    if (mem == nullptr || backUpStart == 0 || !backUpHeaderDeclared()) return 0;
    const FileLayout layout = ramFileLayout();
    if (layout.size == 0) return 0;
    const char* folder = getSaveDirectory();
    if (folder == nullptr || folder[0] == '\0') return 0;
    char filePath[romPathSize];
    if (!makeBackUpFilePath(filePath, sizeof filePath, romPath, ".RAM")) {
        noteFileProblem(pathFileName(romPath), "the save file's path is longer than 255 characters; not saved");
        return 0;
    }

    // Show the current contents in the window for reading, then put the window back as it was.
    const bool swapIn = !windowHoldsBackUp();
    if (swapIn) copyBackUpMemToWindow();
    static uint8_t buffer[maxFileSize];
    for (uint32_t i = 0; i < layout.size; ++i) buffer[i] = readForSave(backUpStart + i * layout.step);
    if (swapIn) copyBackUpMemTmpToWindow();

    std::vector<uint8_t> bytes(buffer, buffer + layout.size);
    const std::vector<uint8_t> tail = fileTail(filePath, layout.size);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return writeFileReplacing(filePath, bytes.data(), bytes.size(), false);
}

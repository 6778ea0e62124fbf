// Shared fixtures of the unit tests: data folders, temporary files, gzip reading, small ROMs,
// running a program and reading the PNG it wrote.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The CPU vector folder ($TALUVEN_TESTDATA, else ../shared/testdata beside the source tree), or
// "" when there is none.
std::string testDataDir();
// ../shared/roms beside the source tree, or "" when absent.
std::string sharedRomsDir();

bool fileExists(const std::string& path);
std::vector<uint8_t> readFileBytes(const std::string& path);
// The whole decompressed content of a gzip file; empty on failure.
std::string readGzipText(const std::string& path);

// A fresh folder under the system's temporary folder, removed with its files at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::string path_;
};

#ifndef _WIN32
// The text as one word of a POSIX shell, whatever it holds.
std::string shellQuoted(const std::string& text);

// One run of a program: its exit status (128 + the signal's number when a signal ended it) and
// what it wrote to its standard output and standard error.
struct ProgramOutcome {
    int status = -1;
    std::string out;
    std::string err;
};
// Runs the program through the shell with each argument quoted, its standard output and standard
// error caught in the files out.txt and err.txt of the folder.
ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& args, const TempDir& folder);
#endif

// The decoded image rows (filter byte and RGB samples) of an 8-bit RGB PNG, or an empty vector
// when the bytes are not a PNG whose IDAT chunks inflate to its size.
std::vector<uint8_t> pngImageRows(const std::vector<uint8_t>& png);

// A cartridge image: vectors (initial SSP, reset PC), 68000 code words placed at codeAddress,
// the rest zero. The returned image is romSize bytes.
std::vector<uint8_t> makeRom(const std::vector<uint16_t>& code, uint32_t codeAddress = 0x200,
                             uint32_t stackPointer = 0x00FFFE00, uint32_t romSize = 0x10000);
// Stores a big-endian value into an image.
void putLong(std::vector<uint8_t>& image, uint32_t offset, uint32_t value);
void putWord(std::vector<uint8_t>& image, uint32_t offset, uint16_t value);

// Shared fixtures of the unit tests: data folders, temporary files, gzip reading, small ROMs.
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

// A cartridge image: vectors (initial SSP, reset PC), 68000 code words placed at codeAddress,
// the rest zero. The returned image is romSize bytes.
std::vector<uint8_t> makeRom(const std::vector<uint16_t>& code, uint32_t codeAddress = 0x200,
                             uint32_t stackPointer = 0x00FFFE00, uint32_t romSize = 0x10000);
// Stores a big-endian value into an image.
void putLong(std::vector<uint8_t>& image, uint32_t offset, uint32_t value);
void putWord(std::vector<uint8_t>& image, uint32_t offset, uint16_t value);

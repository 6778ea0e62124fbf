/*
 * Helpers the tests share: they find data folders and ROMs, read and write files, build small ROM
 * images, run programs and decode PNGs. Lookups report absence with an empty string or false
 * instead of throwing, so a test can skip itself. A TempDir owns the folder that files are written
 * to, and runProgram catches a program's output there and reads it back once the program has
 * ended. Numbers in ROM images and PNG chunks are big-endian, and are stored and read byte by
 * byte, whatever the host's order.
 */
#include "tests/support/support.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace fs = std::filesystem;

namespace {
bool dirExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

uint32_t bigEndian32(const uint8_t* p)
{
    // The casts come first because a byte promotes to signed int, where 0x80 << 24 would not fit.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
}  // namespace

std::string testDataDir()
{
    // An empty variable counts as unset, but one naming a missing folder gives "" without trying
    // the shared folder.
    if (const char* env = std::getenv("TALUVEN_TESTDATA"); env != nullptr && env[0] != '\0')
        return dirExists(env) ? std::string(env) : std::string();
    const std::string shared = std::string(TALUVEN_SOURCE_DIR) + "/../shared/testdata";
    return dirExists(shared) ? shared : std::string();
}

std::string sharedRomsDir()
{
    const std::string shared = std::string(TALUVEN_SOURCE_DIR) + "/../shared/roms";
    return dirExists(shared) ? shared : std::string();
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::vector<uint8_t> readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string readGzipText(const std::string& path)
{
    std::string out;
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) return out;
    char buffer[65536];
    int got;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(got));
    gzclose(file);
    return out;
}

TempDir::TempDir()
{
    std::random_device rd;
    const fs::path base = fs::temp_directory_path();
    // create_directory returns false for a name that already exists, so only a folder made by this
    // call is adopted and later deleted by the destructor.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = base / ("taluven-test-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate.generic_string();
            return;
        }
    }
    std::abort();
}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    const std::string full = file(name);
    std::ofstream out(full, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return full;
}

void putLong(std::vector<uint8_t>& image, uint32_t offset, uint32_t value)
{
    // The shifts are 24, 16, 8 and 0, so 0x00FFFE00 is stored as 00 FF FE 00. Indexing is
    // unchecked: offset + 3 must lie inside the image.
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void putWord(std::vector<uint8_t>& image, uint32_t offset, uint16_t value)
{
    image[offset] = static_cast<uint8_t>(value >> 8);
    image[offset + 1] = static_cast<uint8_t>(value);
}

std::vector<uint8_t> makeRom(const std::vector<uint16_t>& code, uint32_t codeAddress, uint32_t stackPointer,
                             uint32_t romSize)
{
    std::vector<uint8_t> image(romSize, 0);
    putLong(image, 0, stackPointer);
    putLong(image, 4, codeAddress);
    // Word i lands at codeAddress + 2 * i (0x200, 0x202, ...), and the last one must end within
    // romSize.
    for (size_t i = 0; i < code.size(); ++i) putWord(image, codeAddress + 2 * static_cast<uint32_t>(i), code[i]);
    return image;
}

#ifndef _WIN32
std::string shellQuoted(const std::string& text)
{
    std::string out = "'";
    // A single quote cannot appear inside single quotes, so each one closes the word, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& args, const TempDir& folder)
{
    std::string command = shellQuoted(program);
    for (const std::string& a : args) command += " " + shellQuoted(a);
    command += " >" + shellQuoted(folder.file("out.txt")) + " 2>" + shellQuoted(folder.file("err.txt"));
    ProgramOutcome o;
    const int raw = std::system(command.c_str());
    // system() gives a wait status, not an exit code. If no child could be started, status keeps
    // its initial -1.
    if (raw != -1 && WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
    else if (raw != -1 && WIFSIGNALED(raw)) o.status = 128 + WTERMSIG(raw);
    const std::vector<uint8_t> out = readFileBytes(folder.file("out.txt"));
    const std::vector<uint8_t> err = readFileBytes(folder.file("err.txt"));
    o.out.assign(out.begin(), out.end());
    o.err.assign(err.begin(), err.end());
    return o;
}
#endif

std::vector<uint8_t> pngImageRows(const std::vector<uint8_t>& png)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin())) return {};
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> compressed;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian32(&png[at]);
        // The 12 bytes are the length, type and CRC fields. The loop condition guarantees they
        // fit, so the subtraction cannot wrap.
        if (length > png.size() - at - 12) return {};
        const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        const uint8_t* data = &png[at + 8];
        if (type == "IHDR" && length >= 8) {
            width = bigEndian32(data);
            height = bigEndian32(data + 4);
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so they are joined before
            // inflating.
            compressed.insert(compressed.end(), data, data + length);
        }
        at += 12 + length;
    }
    // The limit bounds the allocation below: at most 4096 * (1 + 3 * 4096) = 50,335,744 bytes.
    if (width == 0 || height == 0 || width > 4096 || height > 4096) return {};
    std::vector<uint8_t> rows(static_cast<size_t>(height) * (1 + 3 * width));
    // Goes in as the buffer's capacity and comes back as the inflated length, so both too much and
    // too little data are rejected.
    uLongf size = static_cast<uLongf>(rows.size());
    if (uncompress(rows.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
        size != rows.size())
        return {};
    return rows;
}

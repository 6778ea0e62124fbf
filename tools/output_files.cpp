/*
 * Builds PNG, WAV and PPM bytes by hand on top of stdio, with zlib supplying only the deflated
 * stream and the CRC. A PNG is assembled whole in memory and written in one go. A WAV grows on
 * disk instead: wavStart puts down a header with a data size of zero, wavAppend adds samples and
 * counts them in the WavStream, and wavFinish rewinds and writes the header again with the counted
 * size. PPM frames go to a stream that is opened here but closed by the caller.
 */
#include "tools/output_files.h"

#include <zlib.h>

#include <unistd.h>

namespace {

constexpr uint32_t wavBytesPerSample = 2;
constexpr uint32_t emulatedFramesPerSecond = 60;

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// PNG stores its integers high byte first, unlike the WAV fields above: a width of 320 comes out
// as 00 00 01 40.
void put32BigEndian(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const size_t put = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
    // fclose flushes what stdio still holds, so a full disk may show only here; it runs after a
    // short write too, so the file never stays open.
    const bool closed = std::fclose(file) == 0;
    return put == bytes.size() && closed;
}

// Length, type, data, and the CRC-32 of type and data.
void pngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put32BigEndian(out, static_cast<uint32_t>(data.size()));
    // An index rather than a pointer, because the inserts below may reallocate the vector. The CRC
    // starts here, leaving out the length field.
    const size_t body = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32BigEndian(out, static_cast<uint32_t>(crc32(0, &out[body], static_cast<uInt>(out.size() - body))));
}

bool wavWriteHeader(WavStream& wav, uint32_t rate, uint32_t channels)
{
    std::vector<uint8_t> out;
    const auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // 36 is the 44 header bytes less the 8 of the tag and this field, so 1000 data bytes give
    // 1036. The field holds 32 bits, so a caller has to bound the run with wavMostBytes
    // beforehand.
    put32(out, static_cast<uint32_t>(36 + wav.dataBytes));
    tag("WAVE");
    tag("fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * wavBytesPerSample);
    put16(out, channels * wavBytesPerSample);
    put16(out, 8 * wavBytesPerSample);
    tag("data");
    put32(out, static_cast<uint32_t>(wav.dataBytes));
    return std::fwrite(out.data(), 1, out.size(), wav.file) == out.size();
}

}  // namespace

bool writePng(const std::string& path, const std::vector<uint32_t>& picture, int width, int height)
{
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * width));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            const uint32_t rgb = picture[static_cast<size_t>(y) * width + x];
            raw.push_back(static_cast<uint8_t>(rgb >> 16));
            raw.push_back(static_cast<uint8_t>(rgb >> 8));
            raw.push_back(static_cast<uint8_t>(rgb));
        }
    }
    // zlib's stream: header, deflated rows, Adler-32.
    uLongf deflatedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> deflated(deflatedSize);
    if (compress2(deflated.data(), &deflatedSize, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    // compress2 took deflatedSize as the room available and set it to the bytes used; the unused
    // tail must not enter the IDAT chunk.
    deflated.resize(deflatedSize);

    std::vector<uint8_t> header;
    put32BigEndian(header, static_cast<uint32_t>(width));
    put32BigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", deflated);
    pngChunk(out, "IEND", {});
    return writeFile(path, out);
}

uint64_t wavMostBytes(uint32_t frames, uint32_t rate, uint32_t channels)
{
    // Rounds up: 11025 Hz is 183.75 samples a frame, and (11025 + 59) / 60 gives 184.
    const uint64_t perFrame = (rate + emulatedFramesPerSecond - 1) / emulatedFramesPerSecond;
    return static_cast<uint64_t>(frames) * perFrame * channels * wavBytesPerSample;
}

bool wavStart(WavStream& wav, const std::string& path, uint32_t rate, uint32_t channels)
{
    wav = WavStream{};
    wav.file = std::fopen(path.c_str(), "wb");
    if (wav.file != nullptr && wavWriteHeader(wav, rate, channels)) return true;
    wavAbandon(wav);
    return false;
}

bool wavAppend(const uint8_t* samples, size_t bytes, void* context)
{
    WavStream& wav = *static_cast<WavStream*>(context);
    if (wav.failed || std::fwrite(samples, 1, bytes, wav.file) != bytes) {
        wav.failed = true;
        return false;
    }
    // Only blocks written in full are counted; after a short write the failed flag blocks further
    // appends and makes wavFinish report failure.
    wav.dataBytes += bytes;
    return true;
}

bool wavFinish(WavStream& wav, uint32_t rate, uint32_t channels)
{
    // The whole header is written over, so rate and channels must be those given to wavStart. The
    // file must still be open.
    bool ok = !wav.failed && std::fseek(wav.file, 0, SEEK_SET) == 0 && wavWriteHeader(wav, rate, channels);
    if (std::fclose(wav.file) != 0) ok = false;
    wav.file = nullptr;
    return ok;
}

void wavAbandon(WavStream& wav)
{
    if (wav.file != nullptr) std::fclose(wav.file);
    wav.file = nullptr;
}

FILE* ppmFramesOpen(const std::string& path)
{
    if (path != "-") return std::fopen(path.c_str(), "wb");
    // Text already buffered for the standard output has to leave before the descriptor changes, or
    // it would come out on the standard error.
    std::fflush(stdout);
    const int framesFd = dup(STDOUT_FILENO);
    FILE* frames = framesFd >= 0 ? fdopen(framesFd, "wb") : nullptr;
    if (frames == nullptr && framesFd >= 0) close(framesFd);
    // Done last, once the duplicate holds the original output, so a failed open leaves the
    // standard output as it was.
    if (frames != nullptr) dup2(STDERR_FILENO, STDOUT_FILENO);
    return frames;
}

bool ppmFrameAppend(FILE* file, const std::vector<uint32_t>& picture, int width, int height)
{
    // The pixel bytes follow picture.size(), so the picture must hold exactly width * height
    // entries to agree with the header.
    std::vector<uint8_t> rgb(picture.size() * 3);
    for (size_t i = 0; i < picture.size(); ++i) {
        rgb[3 * i] = static_cast<uint8_t>(picture[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(picture[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(picture[i]);
    }
    const bool headerPut = std::fprintf(file, "P6\n%d %d\n255\n", width, height) > 0;
    return std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size() && headerPut;
}

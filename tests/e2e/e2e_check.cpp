// Checks for the end-to-end test of taluven.exe: compares screenshots with the headless runner's
// pictures and looks for a cartridge's tones in the audio that Wine played into ALSA's file
// plugin. Built with the host compiler by run.sh; needs only the standard library.
//
//   e2e_check picture SHOT.ppm REF.ppm [REF.ppm ...] [--tolerance T] [--max-static-mismatch N]
//                     [--min-dynamic-match PERCENT] [--min-static PERCENT]
//       The pixels that are equal in every REF (taken at different frames) are the static part of
//       the scene: SHOT must match them (within T per channel; at most N pixels may differ). Every
//       other pixel must equal the same pixel of one of the REFs for at least PERCENT of them.
//   e2e_check changed BEFORE.ppm AFTER.ppm [--refs REF.ppm ...] [--tolerance T] [--min-pixels N]
//                     [--region X0,Y0,X1,Y1]
//       At least N pixels differ between BEFORE and AFTER (by more than T); with --refs only the
//       pixels static in the REFs count, so that animation alone does not pass. With --region no
//       pixel outside the rectangle (X1, Y1 exclusive) may differ.
//   e2e_check match SHOT.ppm [--tolerance T] [--guess N]  < FRAMES
//       FRAMES is romrun's --ppm-frames stream (frame 1 first). Prints "frame=F matches=M" for the
//       frame F that equals SHOT (within T per channel) nearest to frame N (default 1), M being how
//       many frames equal it; without a match, "no frame" and the closest frame.
//   e2e_check colour IMAGE.ppm
//       Prints the number of distinct colours and the most common colour's share.
//   e2e_check audio CAPTURE.wav [--ref REF.wav] [--tone HZ] [--min-seconds S] [--max-seconds S]
//       CAPTURE must hold at least (--min-seconds) or at most (--max-seconds) S seconds of sound.
//       With --tone, that frequency must stand out of its spectrum. With --ref, the strongest
//       spectral peaks of REF must stand out of CAPTURE's spectrum too (all but one), and the two
//       spectra must have the same shape over sixth-octave bands (the sample rates may differ:
//       Wine resamples to the device's rate).
//
// Exit status: 0 the check passed, 1 it failed (the reason on stdout), 2 bad input.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int exitPassed = 0;
constexpr int exitFailed = 1;
constexpr int exitBadInput = 2;

[[noreturn]] void badInput(const std::string& message)
{
    std::printf("e2e_check: %s\n", message.c_str());
    std::exit(exitBadInput);
}

// --- pictures -----------------------------------------------------------------------------------

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3
    const uint8_t* pixel(int i) const { return &rgb[static_cast<size_t>(i) * 3]; }
    int pixels() const { return width * height; }
};

// Binary PPM (P6, maxval 255), as ImageMagick and romrun write it, from a stream that may hold
// more than one; false at the end of the stream.
bool readPpmFrom(std::istream& in, const std::string& path, Image& image)
{
    std::string magic;
    if (!(in >> magic)) return false;
    if (magic != "P6") badInput(path + " is not a binary PPM");
    auto number = [&]() {
        int value = -1;
        for (;;) {
            in >> std::ws;
            if (in.peek() == '#') {
                std::string comment;
                std::getline(in, comment);
                continue;
            }
            in >> value;
            return value;
        }
    };
    image.width = number();
    image.height = number();
    int maxValue = number();
    if (image.width <= 0 || image.height <= 0 || image.width > 8192 || image.height > 8192 || maxValue != 255)
        badInput(path + ": unsupported PPM header");
    in.get();  // the single white-space byte before the raster
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
    if (in.gcount() != static_cast<std::streamsize>(image.rgb.size())) badInput(path + ": short raster");
    return true;
}

Image readPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) badInput("cannot read " + path);
    Image image;
    if (!readPpmFrom(in, path, image)) badInput(path + " is empty");
    return image;
}

bool samePixel(const uint8_t* a, const uint8_t* b, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > tolerance) return false;
    return true;
}

void requireSameSize(const Image& a, const Image& b, const std::string& nameA, const std::string& nameB)
{
    if (a.width != b.width || a.height != b.height)
        badInput(nameA + " is " + std::to_string(a.width) + "x" + std::to_string(a.height) + " but " + nameB +
                 " is " + std::to_string(b.width) + "x" + std::to_string(b.height));
}

// 1 where every reference has the same colour.
std::vector<uint8_t> staticMask(const std::vector<Image>& refs)
{
    std::vector<uint8_t> mask(static_cast<size_t>(refs[0].pixels()), 1);
    for (size_t r = 1; r < refs.size(); ++r)
        for (int i = 0; i < refs[0].pixels(); ++i)
            if (mask[i] && !samePixel(refs[0].pixel(i), refs[r].pixel(i), 0)) mask[i] = 0;
    return mask;
}

struct Options {
    std::vector<std::string> files;
    std::vector<std::string> refs;
    int tolerance = 0;
    long maxStaticMismatch = 0;
    double minDynamicMatch = 50.0;
    double minStatic = 0.0;
    long minPixels = 1;
    std::string ref;
    double tone = 0.0;
    int region[4] = {0, 0, 0, 0};
    bool hasRegion = false;
    double minSeconds = 0.0;
    double maxSeconds = -1.0;
    long guess = 1;
};

Options parseOptions(int argc, char** argv, int first)
{
    Options options;
    bool inRefs = false;
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) badInput(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--tolerance") options.tolerance = std::atoi(value().c_str());
        else if (arg == "--max-static-mismatch") options.maxStaticMismatch = std::atol(value().c_str());
        else if (arg == "--min-dynamic-match") options.minDynamicMatch = std::atof(value().c_str());
        else if (arg == "--min-static") options.minStatic = std::atof(value().c_str());
        else if (arg == "--min-pixels") options.minPixels = std::atol(value().c_str());
        else if (arg == "--ref") options.ref = value();
        else if (arg == "--tone") options.tone = std::atof(value().c_str());
        else if (arg == "--min-seconds") options.minSeconds = std::atof(value().c_str());
        else if (arg == "--max-seconds") options.maxSeconds = std::atof(value().c_str());
        else if (arg == "--guess") options.guess = std::atol(value().c_str());
        else if (arg == "--region") {
            std::string v = value();
            if (std::sscanf(v.c_str(), "%d,%d,%d,%d", &options.region[0], &options.region[1], &options.region[2],
                            &options.region[3]) != 4)
                badInput("--region is X0,Y0,X1,Y1");
            options.hasRegion = true;
        } else if (arg == "--refs") inRefs = true;
        else if (arg.rfind("--", 0) == 0) badInput("unknown option " + arg);
        else if (inRefs) options.refs.push_back(arg);
        else options.files.push_back(arg);
    }
    return options;
}

// Every frame of a run against one screenshot: no guess of the emulation's pace is needed, so a
// slow or busy machine (or Wine's fast sound clock) cannot make the search miss the frame.
int checkMatch(const Options& options)
{
    if (options.files.size() != 1) badInput("match needs one screenshot (and the frames on its input)");
    Image shot = readPpm(options.files[0]);
    Image frame;
    long frames = 0, matches = 0, nearest = -1, closest = -1, closestMismatch = -1;
    while (readPpmFrom(std::cin, "the frame stream", frame)) {
        ++frames;
        requireSameSize(shot, frame, "the screenshot", "frame " + std::to_string(frames));
        long mismatch = 0;
        for (int i = 0; i < shot.pixels(); ++i)
            if (!samePixel(shot.pixel(i), frame.pixel(i), options.tolerance)) ++mismatch;
        if (closestMismatch < 0 || mismatch < closestMismatch) {
            closestMismatch = mismatch;
            closest = frames;
        }
        if (mismatch) continue;
        ++matches;
        if (nearest < 0 || std::labs(frames - options.guess) < std::labs(nearest - options.guess)) nearest = frames;
    }
    if (frames == 0) badInput("no frames on the input");
    if (nearest < 0) {
        std::printf("no frame of %ld equals the screenshot (tolerance %d); the closest, frame %ld, differs in %ld "
                    "pixels\n", frames, options.tolerance, closest, closestMismatch);
        return exitFailed;
    }
    std::printf("frame=%ld matches=%ld of %ld frames\n", nearest, matches, frames);
    return exitPassed;
}

int checkPicture(const Options& options)
{
    if (options.files.size() < 2) badInput("picture needs a screenshot and at least one reference");
    Image shot = readPpm(options.files[0]);
    std::vector<Image> refs;
    for (size_t i = 1; i < options.files.size(); ++i) {
        refs.push_back(readPpm(options.files[i]));
        requireSameSize(shot, refs.back(), "the screenshot", options.files[i]);
    }
    std::vector<uint8_t> mask = staticMask(refs);
    long staticPixels = 0, staticMismatch = 0, dynamicPixels = 0, dynamicMatch = 0;
    int firstMismatch = -1;
    for (int i = 0; i < shot.pixels(); ++i) {
        if (mask[i]) {
            ++staticPixels;
            if (!samePixel(shot.pixel(i), refs[0].pixel(i), options.tolerance)) {
                ++staticMismatch;
                if (firstMismatch < 0) firstMismatch = i;
            }
        } else {
            ++dynamicPixels;
            for (const Image& ref : refs)
                if (samePixel(shot.pixel(i), ref.pixel(i), options.tolerance)) {
                    ++dynamicMatch;
                    break;
                }
        }
    }
    double staticShare = 100.0 * staticPixels / shot.pixels();
    double dynamicShare = dynamicPixels ? 100.0 * dynamicMatch / dynamicPixels : 100.0;
    std::printf("picture: %dx%d, static %ld pixels (%.1f%%), %ld of them differ (tolerance %d); "
                "moving %ld pixels, %.1f%% match a reference\n",
                shot.width, shot.height, staticPixels, staticShare, staticMismatch, options.tolerance, dynamicPixels,
                dynamicShare);
    bool passed = true;
    if (staticMismatch > options.maxStaticMismatch) {
        const uint8_t* s = shot.pixel(firstMismatch);
        const uint8_t* r = refs[0].pixel(firstMismatch);
        std::printf("FAIL: %ld static pixels differ (at most %ld allowed); first at (%d, %d): "
                    "screenshot #%02x%02x%02x, reference #%02x%02x%02x\n",
                    staticMismatch, options.maxStaticMismatch, firstMismatch % shot.width, firstMismatch / shot.width,
                    s[0], s[1], s[2], r[0], r[1], r[2]);
        passed = false;
    }
    if (staticShare < options.minStatic) {
        std::printf("FAIL: only %.1f%% of the scene is static (at least %.1f%% expected)\n", staticShare,
                    options.minStatic);
        passed = false;
    }
    if (dynamicShare < options.minDynamicMatch) {
        std::printf("FAIL: %.1f%% of the moving pixels match a reference (at least %.1f%% expected)\n", dynamicShare,
                    options.minDynamicMatch);
        passed = false;
    }
    return passed ? exitPassed : exitFailed;
}

int checkChanged(const Options& options)
{
    if (options.files.size() != 2) badInput("changed needs BEFORE and AFTER");
    Image before = readPpm(options.files[0]);
    Image after = readPpm(options.files[1]);
    requireSameSize(before, after, options.files[0], options.files[1]);
    std::vector<uint8_t> mask(static_cast<size_t>(before.pixels()), 1);
    if (!options.refs.empty()) {
        std::vector<Image> refs;
        for (const std::string& name : options.refs) {
            refs.push_back(readPpm(name));
            requireSameSize(before, refs.back(), options.files[0], name);
        }
        mask = staticMask(refs);
    }
    long considered = 0, changed = 0, outside = 0;
    int firstOutside = -1;
    for (int i = 0; i < before.pixels(); ++i) {
        if (!mask[i]) continue;
        ++considered;
        if (samePixel(before.pixel(i), after.pixel(i), options.tolerance)) continue;
        int x = i % before.width, y = i / before.width;
        if (options.hasRegion && (x < options.region[0] || y < options.region[1] || x >= options.region[2] ||
                                  y >= options.region[3])) {
            ++outside;
            if (firstOutside < 0) firstOutside = i;
        } else {
            ++changed;
        }
    }
    std::printf("changed: %ld of %ld %spixels differ%s", changed, considered, options.refs.empty() ? "" : "static ",
                options.hasRegion ? " inside the region" : "");
    if (options.hasRegion) std::printf(", %ld outside", outside);
    std::printf("\n");
    bool passed = true;
    if (changed < options.minPixels) {
        std::printf("FAIL: fewer than %ld pixels changed\n", options.minPixels);
        passed = false;
    }
    if (outside > 0) {
        std::printf("FAIL: %ld pixels changed outside the region, the first at (%d, %d)\n", outside,
                    firstOutside % before.width, firstOutside / before.width);
        passed = false;
    }
    return passed ? exitPassed : exitFailed;
}

int checkColour(const Options& options)
{
    if (options.files.size() != 1) badInput("colour needs one image");
    Image image = readPpm(options.files[0]);
    std::vector<uint32_t> colours;
    colours.reserve(static_cast<size_t>(image.pixels()));
    for (int i = 0; i < image.pixels(); ++i) {
        const uint8_t* p = image.pixel(i);
        colours.push_back(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    std::sort(colours.begin(), colours.end());
    long distinct = 0, longest = 0, run = 0;
    for (size_t i = 0; i < colours.size(); ++i) {
        run = (i > 0 && colours[i] == colours[i - 1]) ? run + 1 : 1;
        if (run == 1) ++distinct;
        longest = std::max(longest, run);
    }
    std::printf("colours=%ld top=%.2f\n", distinct, 100.0 * longest / image.pixels());
    return exitPassed;
}

// --- audio --------------------------------------------------------------------------------------

struct Audio {
    double rate = 0;
    std::vector<double> mono;  // -1..1
};

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// RIFF WAVE with PCM (8, 16, 24, 32 bits) or 32-bit float samples. A data chunk whose length was
// never filled in (the writer did not close the file) runs to the end of the file.
Audio readWav(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) badInput("cannot read " + path);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) || std::memcmp(file.data() + 8, "WAVE", 4))
        badInput(path + " is not a WAV file");
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t dataStart = 0, dataSize = 0;
    for (size_t at = 12; at + 8 <= file.size();) {
        uint32_t size = le32(&file[at + 4]);
        if (!std::memcmp(&file[at], "fmt ", 4) && at + 8 + 16 <= file.size()) {
            tag = le16(&file[at + 8]);
            channels = le16(&file[at + 10]);
            rate = le32(&file[at + 12]);
            bits = le16(&file[at + 22]);
            if (tag == 0xFFFE && size >= 40 && at + 8 + 26 <= file.size()) tag = le16(&file[at + 8 + 24]);
        } else if (!std::memcmp(&file[at], "data", 4)) {
            dataStart = at + 8;
            dataSize = (size == 0 || dataStart + size > file.size()) ? file.size() - dataStart : size;
            break;
        }
        at += 8 + size + (size & 1);
    }
    if (!dataStart || !channels || !rate) badInput(path + ": no format or data chunk");
    bool isFloat = tag == 3;
    if (!(tag == 1 || (isFloat && bits == 32)) || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        badInput(path + ": unsupported sample format " + std::to_string(tag) + "/" + std::to_string(bits));
    size_t frameBytes = static_cast<size_t>(channels) * bits / 8;
    size_t frames = dataSize / frameBytes;
    Audio audio;
    audio.rate = rate;
    audio.mono.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < channels; ++c) {
            const uint8_t* p = &file[dataStart + f * frameBytes + static_cast<size_t>(c) * bits / 8];
            double v;
            if (isFloat) {
                float x;
                std::memcpy(&x, p, 4);
                v = x;
            } else if (bits == 8) {
                v = (p[0] - 128) / 128.0;
            } else if (bits == 16) {
                v = int16_t(le16(p)) / 32768.0;
            } else if (bits == 24) {
                int32_t x = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
                v = x / 8388608.0;
            } else {
                v = int32_t(le32(p)) / 2147483648.0;
            }
            sum += v;
        }
        audio.mono[f] = sum / channels;
    }
    return audio;
}

constexpr double soundRms = 0.001;   // about -60 dBFS: quieter 50 ms stretches count as silence
constexpr double blockSeconds = 0.05;

double soundSeconds(const Audio& audio, double* peakRms)
{
    size_t block = static_cast<size_t>(audio.rate * blockSeconds);
    double seconds = 0;
    *peakRms = 0;
    for (size_t at = 0; at + block <= audio.mono.size(); at += block) {
        double sum = 0;
        for (size_t i = at; i < at + block; ++i) sum += audio.mono[i] * audio.mono[i];
        double rms = std::sqrt(sum / block);
        *peakRms = std::max(*peakRms, rms);
        if (rms > soundRms) seconds += blockSeconds;
    }
    return seconds;
}

void fft(std::vector<std::complex<double>>& a)
{
    size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        double angle = -2 * M_PI / static_cast<double>(len);
        std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// The average power spectrum over the sounding stretches, in bins of rate / fftSize Hz.
constexpr size_t fftSize = 8192;

std::vector<double> spectrum(const Audio& audio)
{
    std::vector<double> power(fftSize / 2, 0.0);
    std::vector<std::complex<double>> frame(fftSize);
    int used = 0;
    for (size_t at = 0; at + fftSize <= audio.mono.size(); at += fftSize / 2) {
        double energy = 0;
        for (size_t i = 0; i < fftSize; ++i) energy += audio.mono[at + i] * audio.mono[at + i];
        if (std::sqrt(energy / fftSize) <= soundRms) continue;
        for (size_t i = 0; i < fftSize; ++i) {
            double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / (fftSize - 1));
            frame[i] = audio.mono[at + i] * hann;
        }
        fft(frame);
        for (size_t k = 0; k < fftSize / 2; ++k) power[k] += std::norm(frame[k]);
        ++used;
    }
    if (used)
        for (double& p : power) p /= used;
    return power;
}

constexpr double lowestHz = 40.0;
constexpr double highestHz = 10000.0;

double binHz(const Audio& audio) { return audio.rate / static_cast<double>(fftSize); }

// The spectrum's median power over the band: the floor against which a tone must stand out.
double bandFloor(const std::vector<double>& power, double hz, double nyquist)
{
    std::vector<double> band;
    for (size_t k = 0; k < power.size(); ++k) {
        double f = static_cast<double>(k) * hz;
        if (f >= lowestHz && f <= std::min(highestHz, nyquist)) band.push_back(power[k]);
    }
    if (band.empty()) return 0;
    std::nth_element(band.begin(), band.begin() + static_cast<long>(band.size() / 2), band.end());
    return band[band.size() / 2];
}

struct Peak {
    double hz;
    double aboveFloorDb;
};

// Local maxima (over +-3 bins) standing at least minDb above the band floor, strongest first.
std::vector<Peak> findPeaks(const std::vector<double>& power, double hz, double nyquist, double minDb)
{
    double floor = std::max(bandFloor(power, hz, nyquist), 1e-30);
    std::vector<Peak> peaks;
    for (size_t k = 3; k + 3 < power.size(); ++k) {
        double f = static_cast<double>(k) * hz;
        if (f < lowestHz || f > std::min(highestHz, nyquist)) continue;
        bool top = true;
        for (size_t j = k - 3; j <= k + 3 && top; ++j)
            if (j != k && power[j] > power[k]) top = false;
        double db = 10 * std::log10(std::max(power[k], 1e-30) / floor);
        if (top && db >= minDb) peaks.push_back({f, db});
    }
    std::sort(peaks.begin(), peaks.end(), [](const Peak& a, const Peak& b) { return a.aboveFloorDb > b.aboveFloorDb; });
    return peaks;
}

// How far the strongest bin within the tolerance around hz stands above the floor, in dB.
double levelNear(const std::vector<double>& power, double binWidth, double nyquist, double hz)
{
    double floor = std::max(bandFloor(power, binWidth, nyquist), 1e-30);
    double span = std::max(3 * binWidth, hz * 0.015);
    double best = 0;
    for (size_t k = 0; k < power.size(); ++k) {
        double f = static_cast<double>(k) * binWidth;
        if (std::fabs(f - hz) <= span) best = std::max(best, power[k]);
    }
    return 10 * std::log10(std::max(best, 1e-30) / floor);
}

// A reference tone stands this far above the median of the reference's spectrum. In a capture the
// floor is higher: with no clock behind the null device Wine's mixer plays the looping stream
// faster than the program fills it, so parts repeat and the seams smear the spectrum.
constexpr double toneDb = 15.0;
constexpr double heardDb = 10.0;
constexpr size_t refPeaksChecked = 6;  // the reference's strongest peaks that are looked for
constexpr int maxMissingTones = 1;
// The same music correlates above 0.9 in sixth-octave bands, through Wine and its resampling;
// another cartridge's music or a single tone stays below 0.5.
constexpr double minBandCorrelation = 0.8;

// The spectrum's energy in bands of a sixth of an octave, in dB below the loudest band (floored
// at -80 dB): a fingerprint of the music that does not depend on the sample rate.
constexpr double bandLowHz = 80.0;
constexpr int bandCount = 40;  // 80 Hz to about 8 kHz

std::vector<double> bandProfile(const std::vector<double>& power, double binWidth)
{
    std::vector<double> bands(bandCount, 0.0);
    for (int b = 0; b < bandCount; ++b) {
        double lo = bandLowHz * std::pow(2.0, b / 6.0), hi = bandLowHz * std::pow(2.0, (b + 1) / 6.0);
        size_t first = static_cast<size_t>(std::ceil(lo / binWidth)), last = static_cast<size_t>(std::ceil(hi / binWidth));
        if (last <= first) last = first + 1;
        for (size_t k = first; k < last && k < power.size(); ++k) bands[b] += power[k];
    }
    double top = *std::max_element(bands.begin(), bands.end());
    for (double& e : bands) e = std::max(10 * std::log10(std::max(e, 1e-30) / std::max(top, 1e-30)), -80.0);
    return bands;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
    ma /= a.size(), mb /= b.size();
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return (saa > 0 && sbb > 0) ? sab / std::sqrt(saa * sbb) : 0.0;
}

int checkAudio(const Options& options)
{
    if (options.files.size() != 1) badInput("audio needs one capture");
    Audio capture = readWav(options.files[0]);
    double peak = 0;
    double seconds = soundSeconds(capture, &peak);
    std::printf("audio: %.2f s at %.0f Hz, %.2f s of sound, loudest 50 ms at %.1f dBFS\n",
                static_cast<double>(capture.mono.size()) / capture.rate, capture.rate, seconds,
                20 * std::log10(std::max(peak, 1e-12)));
    bool passed = true;
    if (seconds < options.minSeconds) {
        std::printf("FAIL: less than %.2f s of sound\n", options.minSeconds);
        passed = false;
    }
    if (options.maxSeconds >= 0 && seconds > options.maxSeconds) {
        std::printf("FAIL: more than %.2f s of sound\n", options.maxSeconds);
        passed = false;
    }
    std::vector<double> power = spectrum(capture);
    double nyquist = capture.rate / 2;
    if (options.tone > 0) {
        double db = levelNear(power, binHz(capture), nyquist, options.tone);
        std::printf("tone %.0f Hz: %.1f dB above the spectrum's median\n", options.tone, db);
        if (db < toneDb) {
            std::printf("FAIL: the %.0f Hz tone is missing\n", options.tone);
            passed = false;
        }
    }
    if (!options.ref.empty()) {
        Audio ref = readWav(options.ref);
        std::vector<double> refPower = spectrum(ref);
        double refNyquist = std::min(ref.rate / 2, nyquist);
        std::vector<Peak> peaks = findPeaks(refPower, binHz(ref), refNyquist, toneDb);
        if (peaks.empty()) badInput(options.ref + " holds no tone to look for");
        if (peaks.size() > refPeaksChecked) peaks.resize(refPeaksChecked);
        int missing = 0;
        for (const Peak& p : peaks) {
            double db = levelNear(power, binHz(capture), nyquist, p.hz);
            bool heard = db >= heardDb;
            std::printf("  reference tone %7.1f Hz (%.1f dB): %.1f dB in the capture%s\n", p.hz, p.aboveFloorDb, db,
                        heard ? "" : "  MISSING");
            if (!heard) ++missing;
        }
        double r = correlation(bandProfile(refPower, binHz(ref)), bandProfile(power, binHz(capture)));
        std::printf("  sixth-octave band profile: correlation %.3f with the reference's\n", r);
        if (missing > maxMissingTones) {
            std::printf("FAIL: %d of the reference's %zu strongest tones are missing from the capture\n", missing,
                        peaks.size());
            passed = false;
        }
        if (r < minBandCorrelation) {
            std::printf("FAIL: the capture's band profile is not the reference's (correlation %.3f, at least %.2f "
                        "expected)\n", r, minBandCorrelation);
            passed = false;
        }
    }
    return passed ? exitPassed : exitFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) badInput("usage: e2e_check picture|changed|colour|audio ...");
    std::string command = argv[1];
    Options options = parseOptions(argc, argv, 2);
    if (command == "picture") return checkPicture(options);
    if (command == "changed") return checkChanged(options);
    if (command == "colour") return checkColour(options);
    if (command == "match") return checkMatch(options);
    if (command == "audio") return checkAudio(options);
    badInput("unknown command " + command);
}

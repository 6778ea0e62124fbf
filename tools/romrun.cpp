// romrun: runs a cartridge headless and unpaced, through the same per-frame sequence as the
// program, and writes what it saw: the last frame's picture as PNG, the run's audio as WAV (the
// formats are in tools/output_files). This file reads the command line and runs.
//
// The last line on the standard output is always "frames=N halted=0|1 error=CODE fps=F".
// Exit status: 0 ran, 1 the cartridge could not be loaded (or an output file not written), 2 the
// 68000 halted on an unknown opcode, 3 a backup RAM file could not be saved or read (the file and
// the cause on stderr; an old save is kept as it was), 64 bad arguments (a WAV past the format's 4 GiB limit
// among them).
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "machine/input_types.h"
#include "tools/headless/headless_runner.h"
#include "tools/output_files.h"

namespace {

constexpr int exitRan = 0;
constexpr int exitNotLoaded = 1;
constexpr int exitHalted = 2;
constexpr int exitSaveFailed = 3;
constexpr int exitUsage = 64;

const char* const USAGE =
    "usage: romrun ROM [--frames N] [--quality low|high] [--depth 16|24|32] [--rate 11025|22050|44100]\n"
    "              [--mono] [--country auto|japan|usa|europe] [--pad6] [--press BUTTON@FIRST[-LAST] ...]\n"
    "              [--save-dir DIR] [--png FILE] [--ppm-frames FILE|-] [--wav FILE] [--gym FILE] [--bench]\n"
    "  --frames N        emulated frames to run (default 600, ten seconds)\n"
    "  --press B@F[-L]   hold pad-1 button B (UP DOWN LEFT RIGHT A B C X Y Z MODE START) from frame F\n"
    "                    to frame L (frames count from 0; without -L to the end of the run)\n"
    "  --save-dir DIR    backup RAM folder, loaded at the start and saved at the end (default: none)\n"
    "  --png FILE        the last frame's 320 x 224 display area\n"
    "  --ppm-frames FILE every frame's display area, one binary PPM after the other (- standard\n"
    "                    output; the summary line then goes to standard error)\n"
    "  --wav FILE        the whole run's audio, 16-bit PCM (at most 4 GiB: longer runs are refused)\n"
    "  --gym FILE        the run's YM2612 and PSG writes, frame by frame\n"
    "  --bench           no file output; reports emulated frames per second\n";

struct ButtonName {
    const char* name;
    PadButton button;
};
const ButtonName BUTTON_NAMES[] = {
    {"UP", PAD_UP}, {"DOWN", PAD_DOWN}, {"LEFT", PAD_LEFT}, {"RIGHT", PAD_RIGHT},
    {"A", PAD_A},   {"B", PAD_B},       {"C", PAD_C},       {"X", PAD_X},
    {"Y", PAD_Y},   {"Z", PAD_Z},       {"MODE", PAD_MODE}, {"START", PAD_START},
};

// What the command line asks for: the runner's own options in run, and beside them the outputs
// that main handles itself. An empty path means that the output is not wanted.
struct Arguments {
    HeadlessRunOptions run;
    std::string pngPath;
    std::string ppmFramesPath;
    std::string wavPath;
    bool bench = false;
};

// Takes plain decimal digits only. A null text fails like a malformed one, so a missing option
// value can be passed straight in, and *out is written only on success.
bool parseNumber(const char* text, uint32_t* out)
{
    // strtoul would skip leading blanks and accept a sign, turning "-1" into a huge value;
    // requiring a digit first rules out both, and empty text as well.
    if (text == nullptr || *text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // Three separate refusals: overflow of unsigned long, trailing text as in "12x", and values
    // such as 4294967296 that fit a 64-bit long but not the result.
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFul) return false;
    *out = static_cast<uint32_t>(value);
    return true;
}

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    // Equal lengths are settled first, so the loop can index both strings by a.size(). Only ASCII
    // letters are folded, whatever the locale.
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        const char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

// BUTTON@FIRST[-LAST]
bool parsePress(const char* text, HeadlessPress* out)
{
    // "a@10-20" splits into the name "a" and the range "10-20", giving button A, first 10 and last
    // 20. "A@10" stays held to the end of the run, while "A@20-10" and "A@10-" are refused. On
    // failure *out may already be partly filled, so the caller must drop it.
    const char* at = std::strchr(text, '@');
    if (at == nullptr) return false;
    const std::string name(text, at);
    bool known = false;
    for (const ButtonName& b : BUTTON_NAMES) {
        if (equalsIgnoringCase(name, b.name)) {
            out->button = b.button;
            known = true;
        }
    }
    if (!known) return false;
    const std::string range(at + 1);
    const size_t dash = range.find('-');
    if (dash == std::string::npos) {
        // The largest frame number stands for no end, since a run's frame count is itself a 32-bit
        // number.
        out->last = 0xFFFFFFFF;
        return parseNumber(range.c_str(), &out->first);
    }
    return parseNumber(range.substr(0, dash).c_str(), &out->first) &&
           parseNumber(range.substr(dash + 1).c_str(), &out->last) && out->first <= out->last;
}

// Always returns false, so that parseArguments can report and give up in one statement.
bool badArgument(const std::string& what)
{
    std::fprintf(stderr, "romrun: %s\n%s", what.c_str(), USAGE);
    return false;
}

// One pass from left to right, with the ROM name allowed anywhere among the options. A repeated
// option overwrites its earlier value, except --press, which adds one more entry each time. Fields
// that no option names keep the defaults of HeadlessRunOptions. After a false return args may be
// half filled, and main does not use it.
bool parseArguments(int argc, char** argv, Arguments* args)
{
    bool haveRom = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Steps over the value only when an option asks for it, so flags such as --mono leave the
        // next argument alone. The value is null at the end of the line, and one that starts with
        // a dash is taken as it stands, which lets "--ppm-frames -" work.
        const auto takeValue = [&]() -> const char* {
            if (value != nullptr) ++i;
            return value;
        };
        if (option == "--frames") {
            if (!parseNumber(takeValue(), &args->run.frames)) return badArgument("--frames needs a number");
        } else if (option == "--quality") {
            const char* v = takeValue();
            if (v != nullptr && std::strcmp(v, "low") == 0) args->run.drawQuality = 0;
            else if (v != nullptr && std::strcmp(v, "high") == 0) args->run.drawQuality = 1;
            else return badArgument("--quality is low or high");
        } else if (option == "--depth") {
            uint32_t depth = 0;
            if (!parseNumber(takeValue(), &depth) || (depth != 16 && depth != 24 && depth != 32))
                return badArgument("--depth is 16, 24 or 32");
            args->run.depth = depth;
        } else if (option == "--rate") {
            uint32_t rate = 0;
            if (!parseNumber(takeValue(), &rate) || (rate != 11025 && rate != 22050 && rate != 44100))
                return badArgument("--rate is 11025, 22050 or 44100");
            args->run.soundRate = rate;
        } else if (option == "--mono") {
            args->run.channels = 1;
        } else if (option == "--country") {
            const char* v = takeValue();
            static const char* const countries[] = {"auto", "japan", "usa", "europe"};
            bool known = false;
            // The position in the list is the value stored, so the order of the names matters:
            // "usa" stores 2.
            for (uint32_t c = 0; c < 4; ++c) {
                if (v != nullptr && std::strcmp(v, countries[c]) == 0) {
                    args->run.country = c;
                    known = true;
                }
            }
            if (!known) return badArgument("--country is auto, japan, usa or europe");
        } else if (option == "--pad6") {
            args->run.padType = 2;
        } else if (option == "--press") {
            HeadlessPress press{};
            const char* v = takeValue();
            if (v == nullptr || !parsePress(v, &press)) return badArgument("--press wants BUTTON@FIRST[-LAST]");
            args->run.presses.push_back(press);
        } else if (option == "--save-dir") {
            const char* v = takeValue();
            if (v == nullptr || *v == '\0') return badArgument("--save-dir needs a folder");
            args->run.saveDirectory = v;
        } else if (option == "--png" || option == "--wav" || option == "--gym") {
            const char* v = takeValue();
            // main reads an empty path as an output not asked for, so an empty name is refused
            // here instead of silently writing nothing.
            if (v == nullptr || *v == '\0') return badArgument(option + " needs a file name");
            (option == "--png" ? args->pngPath : option == "--wav" ? args->wavPath : args->run.gymPath) = v;
        } else if (option == "--ppm-frames") {
            const char* v = takeValue();
            if (v == nullptr || *v == '\0') return badArgument("--ppm-frames needs a file name or -");
            args->ppmFramesPath = v;
        } else if (option == "--bench") {
            // Only noted here; main drops the file options after parsing, so --bench wins wherever
            // it stands on the line.
            args->bench = true;
        } else if (!option.empty() && option[0] == '-') {
            // Must come after every known option, as it catches whatever else starts with a dash;
            // what passes it is taken for the ROM name.
            return badArgument("unknown option " + option);
        } else if (!haveRom) {
            args->run.romPath = option;
            haveRom = true;
        } else {
            return badArgument("more than one ROM named");
        }
    }
    if (!haveRom) return badArgument("no ROM named");
    return true;
}

}  // namespace

// Checks the arguments and opens the streamed outputs before the run, so a bad path there is
// reported without emulating anything. After the run it closes the streams, writes the PNG and
// settles the exit status.
int main(int argc, char** argv)
{
    Arguments args;
    if (!parseArguments(argc, argv, &args)) return exitUsage;
    if (args.bench) {
        // Only the emulation is measured: no files are read back or written.
        args.run.saveDirectory.clear();
        args.pngPath.clear();
        args.ppmFramesPath.clear();
        args.wavPath.clear();
        args.run.gymPath.clear();
    }
    // The audio is never held: with --wav it goes to the file frame by frame.
    args.run.keepAudio = false;
    // Stays without a file unless --wav is given, which is how the code after the run tells
    // whether there is a WAV to finish. It must outlive headlessRun, because the audio sink's
    // context points at it.
    WavStream wav;
    if (!args.wavPath.empty()) {
        // Tested before wavStart, so a refused run does not truncate an existing file. The sum is
        // the RIFF size field, 36 plus the data. At 44100 Hz in stereo a frame takes at most 735 *
        // 2 * 2 = 2940 bytes, so 1460873 frames pass and 1460874 are refused.
        if (wavMostBytes(args.run.frames, args.run.soundRate, args.run.channels) + wavHeaderBytes - 8 > wavRiffLimit) {
            std::fprintf(stderr, "romrun: %u frames of audio would pass the WAV format's 4 GiB limit; "
                                 "run fewer frames or leave out --wav\n", args.run.frames);
            return exitUsage;
        }
        if (!wavStart(wav, args.wavPath, args.run.soundRate, args.run.channels)) {
            std::fprintf(stderr, "romrun: cannot write %s\n", args.wavPath.c_str());
            return exitNotLoaded;
        }
        args.run.audioSink = wavAppend;
        args.run.audioSinkContext = &wav;
    }

    // Every frame's picture as a stream of PPMs, for matching a screenshot against a whole run.
    FILE* frames = nullptr;
    // Set from the callback during the run and again at the closing flush, then turned into an
    // exit status at the end.
    bool framesFailed = false;
    if (!args.ppmFramesPath.empty()) {
        // To the standard output ("-"), the frames keep it to themselves: the console lines of the
        // machine (and the summary) go to the standard error.
        frames = ppmFramesOpen(args.ppmFramesPath);
        if (!frames) {
            std::fprintf(stderr, "romrun: cannot write %s\n", args.ppmFramesPath.c_str());
            return exitNotLoaded;
        }
        // A failed frame is only recorded: the callback returns nothing, so the run goes on. It
        // captures by reference, so frames and framesFailed have to live until headlessRun
        // returns.
        args.run.framePicture = [&](uint32_t, const std::vector<uint32_t>& picture) {
            if (!ppmFrameAppend(frames, picture, headlessPictureWidth, headlessPictureHeight)) framesFailed = true;
        };
    }
    // With "-" the descriptor under stdout already leads to the standard error, so the summary
    // goes there without a case of its own.
    FILE* summary = stdout;

    const HeadlessRunResult result = headlessRun(args.run);
    // Comes before the result is looked at, so the stream is dealt with whether or not the
    // cartridge loaded. A write error in the last buffered frames shows only here.
    if (frames && (std::fflush(frames) != 0 || std::fclose(frames) != 0)) framesFailed = true;
    if (!result.loaded) {
        // Also fine without --wav, when the file is null. An abandoned WAV keeps the zero data
        // size of its first header.
        wavAbandon(wav);
        std::fprintf(stderr, "romrun: %s: %s\n", args.run.romPath.c_str(), result.error.c_str());
        std::fprintf(summary, "frames=0 halted=0 error=%u fps=0.0\n", result.errorCode);
        return exitNotLoaded;
    }

    // The halt sets the starting status. A failed output below replaces it with 1, so a halted run
    // whose PNG cannot be written exits with 1, not 2.
    int status = result.halted ? exitHalted : exitRan;
    if (!args.pngPath.empty() &&
        !writePng(args.pngPath, result.picture, headlessPictureWidth, headlessPictureHeight)) {
        std::fprintf(stderr, "romrun: cannot write %s\n", args.pngPath.c_str());
        status = exitNotLoaded;
    }
    // Failed appends during the run surface here as well, because wavFinish returns false once the
    // stream is marked failed.
    if (wav.file != nullptr && !wavFinish(wav, args.run.soundRate, args.run.channels)) {
        std::fprintf(stderr, "romrun: cannot write %s\n", args.wavPath.c_str());
        status = exitNotLoaded;
    }
    if (result.gymFailed) {
        std::fprintf(stderr, "romrun: cannot write the GYM log %s\n", args.run.gymPath.c_str());
        status = exitNotLoaded;
    }
    if (framesFailed) {
        std::fprintf(stderr, "romrun: cannot write %s\n", args.ppmFramesPath.c_str());
        status = exitNotLoaded;
    }
    if (result.halted) std::fprintf(stderr, "romrun: the 68000 halted on an unknown opcode\n");
    if (!result.fileProblems.empty()) {
        std::fprintf(stderr, "romrun: %s\n", result.fileProblems.c_str());
        // A backup RAM problem is always printed but changes the status only when nothing else
        // went wrong: a halted run still exits with 2.
        if (status == exitRan) status = exitSaveFailed;
    }

    // A run too short for the clock would divide by zero, so it reports 0.0; 600 frames in 2.5
    // seconds give 240.0.
    const double fps = result.seconds > 0 ? result.framesRun / result.seconds : 0.0;
    // Printed after all the messages above, so it stays the last line even where both outputs lead
    // to the same place.
    std::fprintf(summary, "frames=%u halted=%d error=%u fps=%.1f\n", result.framesRun, result.halted ? 1 : 0,
                result.errorCode, fps);
    return status;
}

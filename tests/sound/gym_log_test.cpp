// The GYM log: the file's records for scripted frames, read back by a small GYM reader; the
// message and the file handling of Start and Stop; frames with more records than the frame
// buffer holds; and a cartridge's whole run read back and replayed into the chips.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sound/gym_log.h"
#include "sound/sound_stream.h"
#include "tests/sound/sound_test_support.h"
#include "tests/support/support.h"
#include "tools/headless/gym_file.h"
#include "tools/headless/headless_host.h"
#include "tools/headless/headless_runner.h"

namespace {

struct GymRecord {
    uint8_t type;  // 1 YM2612 bank 0, 2 bank 1, 3 PSG
    uint8_t reg;   // 0 for the PSG
    uint8_t value;
    bool operator==(const GymRecord&) const = default;
};
using GymFrame = std::vector<GymRecord>;

struct GymFile {
    std::vector<GymFrame> frames;  // each closed by an end-of-frame record
    GymFrame open;                 // records after the last end-of-frame record
    std::string error;             // a malformed file: what was wrong
};

// Reads a GYM file: records of type 0 (end of frame), 1 and 2 (register, value), 3 (value).
GymFile readGym(const std::vector<uint8_t>& bytes)
{
    GymFile out;
    size_t i = 0;
    while (i < bytes.size() && out.error.empty()) {
        const uint8_t type = bytes[i];
        const size_t operands = type == 1 || type == 2 ? 2 : type == 3 ? 1 : 0;
        if (type > 3) {
            out.error = "unknown record type " + std::to_string(type) + " at byte " + std::to_string(i);
        } else if (i + operands >= bytes.size() && operands > 0) {
            out.error = "record cut short at byte " + std::to_string(i);
        } else if (type == 0) {
            out.frames.push_back(out.open);
            out.open.clear();
        } else if (type == 3) {
            out.open.push_back({type, 0, bytes[i + 1]});
        } else {
            out.open.push_back({type, bytes[i + 1], bytes[i + 2]});
        }
        i += 1 + operands;
    }
    return out;
}

GymRecord ym(int bank, uint8_t reg, uint8_t value) { return {static_cast<uint8_t>(1 + bank), reg, value}; }
GymRecord psg(uint8_t value) { return {3, 0, value}; }

class GymLog : public SoundTest {
protected:
    void SetUp() override
    {
        headlessSetSaveDirectory(temp.path().c_str());
        headlessGymClearMessages();
        gymLogPcm = 0;
        start(44100, 2);
    }
    void TearDown() override
    {
        gymLogClose();
        gymLogPcm = 0;
        headlessGymFailWrites(false);
        headlessGymClearMessages();
        headlessGymOnMessage(nullptr);
        headlessSetSaveDirectory(".");
        SoundTest::TearDown();
    }
    std::string logPath() const { return temp.file("ym2612.gym"); }
    std::vector<uint8_t> logBytes() const { return readFileBytes(logPath()); }
    GymFile log() const
    {
        GymFile file = readGym(logBytes());
        EXPECT_EQ(file.error, "");
        return file;
    }
    void write(const GymRecord& r)
    {
        if (r.type == 3)
            psgWrite(r.value);
        else
            ymWrite(r.type - 1, r.reg, r.value);
    }

    TempDir temp;
};

TEST_F(GymLog, AScriptedFrameGivesItsRecordsAndTheEndOfFrame)
{
    gymLogOpen();
    ASSERT_EQ(gymLogging, 1);
    EXPECT_TRUE(fileExists(logPath()));
    ymWrite(0, 0x28, 0xF0);
    psgWrite(0x9F);
    soundRenderFrame();
    EXPECT_EQ(logBytes(), (std::vector<uint8_t>{0x01, 0x28, 0xF0, 0x03, 0x9F, 0x00}));
    // Bank 1 writes; an address latch alone adds nothing.
    ymWrite(1, 0xB4, 0xC0);
    ym2612Write68k(0xA04000, 0x30);
    soundRenderFrame();
    soundRenderFrame();
    EXPECT_EQ(logBytes(), (std::vector<uint8_t>{0x01, 0x28, 0xF0, 0x03, 0x9F, 0x00, 0x02, 0xB4, 0xC0, 0x00, 0x00}));
}

TEST_F(GymLog, DacWritesAreLoggedOnlyWithPcm)
{
    for (uint32_t pcm : {0u, 1u}) {
        SCOPED_TRACE(pcm ? "with PCM" : "without PCM");
        gymLogPcm = pcm;
        gymLogOpen();  // each start replaces the file
        ASSERT_EQ(gymLogging, 1);
        GymFrame expected;
        for (uint32_t i = 0; i < 100; ++i) {
            ymWrite(static_cast<int>(i & 1), 0x2A, i);
            if (pcm) expected.push_back(ym(static_cast<int>(i & 1), 0x2A, static_cast<uint8_t>(i)));
        }
        soundRenderFrame();
        const GymFile file = log();
        ASSERT_EQ(file.frames.size(), 1u);
        EXPECT_EQ(file.frames[0], expected);
        EXPECT_EQ(logBytes().size(), pcm ? 301u : 1u);
        gymLogClose();
    }
}

TEST_F(GymLog, ScriptedFramesReadBackAsTheWritesThatWereMade)
{
    gymLogPcm = 1;
    gymLogOpen();
    ASSERT_EQ(gymLogging, 1);
    uint32_t seed = 99;
    const auto next = [&seed](uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    std::vector<GymFrame> made(40);
    for (GymFrame& frame : made) {
        const uint32_t writes = next(30);
        for (uint32_t i = 0; i < writes; ++i) {
            const uint32_t kind = next(3);
            // Registers below 0x30 other than the timers and the key-on: 0x22 LFO, 0x2A DAC, 0x2B.
            const uint8_t reg = static_cast<uint8_t>(kind == 2 ? 0 : next(4) == 0 ? 0x2A : 0x30 + next(0x88));
            const GymRecord r = kind == 2 ? psg(static_cast<uint8_t>(next(256))) :
                                            ym(static_cast<int>(kind), reg, static_cast<uint8_t>(next(256)));
            write(r);
            frame.push_back(r);
        }
        soundRenderFrame();
    }
    const GymFile file = log();
    EXPECT_EQ(file.frames, made);
    EXPECT_TRUE(file.open.empty());
}

TEST_F(GymLog, StartWhileOpenShowsTheMessageAndKeepsTheFirstFile)
{
    gymLogOpen();
    ASSERT_EQ(gymLogging, 1);
    psgWrite(0x9F);
    soundRenderFrame();
    // The stream is held while the box is up, and plays again after it.
    int playingWhileShown = -1;
    headlessGymOnMessage([&] { playingWhileShown = soundStream.playing; });
    gymLogOpen();
    ASSERT_EQ(headlessGymMessages(), (std::vector<std::string>{"error: Can't create log file.\n"}));
    EXPECT_EQ(playingWhileShown, 0);
    EXPECT_EQ(soundStream.playing, 1);
    // A stream that was stopped (sound switched off) stays stopped.
    soundStopStream();
    gymLogOpen();
    EXPECT_EQ(headlessGymMessages().size(), 2u);
    EXPECT_EQ(soundStream.playing, 0);
    soundPlayStream();
    headlessGymOnMessage(nullptr);
    EXPECT_EQ(gymLogging, 1);
    psgWrite(0xBF);
    soundRenderFrame();
    EXPECT_EQ(logBytes(), (std::vector<uint8_t>{0x03, 0x9F, 0x00, 0x03, 0xBF, 0x00}));
}

TEST_F(GymLog, StartReplacesAnOldLogAndStopEndsIt)
{
    temp.write("ym2612.gym", std::vector<uint8_t>(5000, 0x55));
    gymLogOpen();
    ASSERT_EQ(gymLogging, 1);
    EXPECT_TRUE(logBytes().empty()) << "the old log is replaced";
    psgWrite(0x9F);
    soundRenderFrame();
    gymLogClose();
    EXPECT_EQ(gymLogging, 0);
    psgWrite(0xBF);
    ymWrite(0, 0x28, 0);
    soundRenderFrame();
    EXPECT_EQ(logBytes(), (std::vector<uint8_t>{0x03, 0x9F, 0x00}));
    gymLogClose();  // a second Stop does nothing
    EXPECT_EQ(gymLogging, 0);
    EXPECT_TRUE(headlessGymMessages().empty());
}

TEST_F(GymLog, AFileThatCannotBeCreatedLeavesTheLogClosedSilently)
{
    const std::string missing = temp.file("no-such-folder");
    headlessSetSaveDirectory(missing.c_str());
    gymLogOpen();
    EXPECT_EQ(gymLogging, 0);
    EXPECT_TRUE(headlessGymMessages().empty());
    // A save folder whose log path would not fit the program's 256-character paths is refused
    // rather than cut short.
    const std::string deep = temp.file(std::string(240, 'd'));
    std::error_code failed;
    if (!std::filesystem::create_directory(deep, failed)) GTEST_SKIP() << "cannot make a 240-character folder here";
    headlessSetSaveDirectory(deep.c_str());
    gymLogOpen();
    EXPECT_EQ(gymLogging, 0);
    EXPECT_FALSE(fileExists(deep + "/ym2612.gym"));
}

TEST_F(GymLog, AFailedWriteClosesTheLog)
{
    gymLogOpen();
    ASSERT_EQ(gymLogging, 1);
    psgWrite(0x9F);
    soundRenderFrame();
    headlessGymFailWrites(true);
    psgWrite(0xBF);
    soundRenderFrame();
    EXPECT_EQ(gymLogging, 0);
    headlessGymFailWrites(false);
    psgWrite(0xDF);
    soundRenderFrame();
    EXPECT_EQ(logBytes(), (std::vector<uint8_t>{0x03, 0x9F, 0x00}));
}

TEST_F(GymLog, AChipResetLogsEveryRegisterOfBothBanksInTurn)
{
    for (uint32_t pcm : {0u, 1u}) {
        SCOPED_TRACE(pcm ? "with PCM" : "without PCM");
        gymLogPcm = pcm;
        gymLogOpen();
        ASSERT_EQ(gymLogging, 1);
        soundResetChips();
        soundRenderFrame();
        const GymFile file = log();
        ASSERT_EQ(file.frames.size(), 1u);
        const GymFrame& records = file.frames[0];
        ASSERT_EQ(records.size(), pcm ? 512u : 510u);
        std::vector<int> seen(512, 0);
        for (size_t i = 0; i < records.size(); ++i) {
            const GymRecord& r = records[i];
            ASSERT_EQ(r.type, i % 2 == 0 ? 1 : 2) << "record " << i;
            const bool pan = r.reg >= 0xB4 && r.reg <= 0xB6;  // both outputs on
            ASSERT_EQ(r.value, pan ? 0xC0 : 0) << "record " << i;
            if (i % 2 == 1) {
                ASSERT_EQ(r.reg, records[i - 1].reg) << "record " << i;
            }
            seen[(r.type - 1) * 256 + r.reg] += 1;
        }
        for (int k = 0; k < 512; ++k) EXPECT_EQ(seen[k], (k & 0xFF) == 0x2A && !pcm ? 0 : 1) << "register " << k;
        gymLogClose();
    }
}

// The frame buffer holds 4096 bytes: a frame with more records, such as a sound restart (a chip
// reset and a register restore of 512 records each) among the game's own writes, or records
// made while no frames are generated, must reach the file whole and in order.
TEST_F(GymLog, AFrameWithMoreRecordsThanTheBufferHoldsIsKeptWhole)
{
    gymLogPcm = 1;
    gymLogOpen();
    ASSERT_EQ(gymLogging, 1);
    GymFrame made;
    for (uint32_t i = 0; i < 3000; ++i) {
        const GymRecord r = i % 3 == 2 ? psg(static_cast<uint8_t>(i)) : ym(i % 3, static_cast<uint8_t>(0x30 + i % 0x80), static_cast<uint8_t>(i >> 3));
        write(r);
        made.push_back(r);
    }
    EXPECT_LE(gymLength, gymBufferBytes);
    EXPECT_GT(logBytes().size(), 0u) << "records went out ahead of the frame's end";
    soundRenderFrame();
    GymFile file = log();
    ASSERT_EQ(file.frames.size(), 1u);
    EXPECT_EQ(file.frames[0], made);

    ASSERT_EQ(soundRestart(60, 1, 22050, 16), 1);
    GymFrame game;
    for (uint32_t i = 0; i < 400; ++i) {
        game.push_back(ym(1, static_cast<uint8_t>(0x40 + i % 16), static_cast<uint8_t>(i)));
        write(game.back());
    }
    soundRenderFrame();
    file = log();
    ASSERT_EQ(file.frames.size(), 2u);
    const GymFrame& restarted = file.frames[1];
    ASSERT_GE(restarted.size(), 512u + 512u + game.size());
    EXPECT_EQ(GymFrame(restarted.end() - static_cast<std::ptrdiff_t>(game.size()), restarted.end()), game);
    EXPECT_TRUE(file.open.empty());
}

std::string demoRom()
{
    const std::string path = std::string(TALUVEN_BINARY_DIR) + "/demo/demo.bin";
    return fileExists(path) ? path : "";
}

// A cartridge's whole run, logged from the start: one logged frame per emulated frame, and the
// writes replayed into reset chips give the registers the run ended with.
TEST_F(GymLog, ACartridgesRunReplaysIntoTheSameChipRegisters)
{
    soundRelease();
    struct RomCase {
        std::string path;
        uint32_t pcm;
    };
    std::vector<RomCase> roms;
    if (!demoRom().empty()) roms.push_back({demoRom(), 0});
    if (!sharedRomsDir().empty() && fileExists(sharedRomsDir() + "/game-music.bin"))
        roms.push_back({sharedRomsDir() + "/game-music.bin", 1});
    if (roms.empty()) GTEST_SKIP() << "neither the demo cartridge nor ../shared/roms/game-music.bin is here";

    for (const RomCase& rom : roms) {
        SCOPED_TRACE(rom.path);
        constexpr uint32_t frames = 240;
        gymLogPcm = rom.pcm;
        const std::string path = temp.file("run.gym");
        ASSERT_EQ(gymLogOpenFile(path.c_str()), 1);
        HeadlessRunOptions options;
        options.romPath = rom.path;
        options.frames = frames;
        options.soundRate = 22050;
        options.keepAudio = false;
        const HeadlessRunResult result = headlessRun(options);
        gymLogClose();
        ASSERT_TRUE(result.loaded);
        ASSERT_EQ(result.framesRun, frames);

        const GymFile file = readGym(readFileBytes(path));
        ASSERT_EQ(file.error, "");
        EXPECT_EQ(file.frames.size(), frames);
        EXPECT_TRUE(file.open.empty());
        size_t keyOns = 0, psgBytes = 0, dacBytes = 0;
        for (const GymFrame& frame : file.frames)
            for (const GymRecord& r : frame) {
                keyOns += r.type == 1 && r.reg == 0x28 && (r.value & 0xF0) != 0;
                psgBytes += r.type == 3;
                dacBytes += r.type != 3 && r.reg == 0x2A;
            }
        EXPECT_GT(keyOns, 0u) << "the music keys notes on";
        if (rom.pcm == 0) {
            EXPECT_EQ(dacBytes, 0u);
        }

        uint8_t registers[2][256];
        std::memcpy(registers, ym2612Regs, sizeof registers);
        const PsgState psgAfter = psgState;
        std::memset(ym2612Regs, 0xEE, sizeof ym2612Regs);
        psgState = PsgState{};
        psgReset();
        for (const GymFrame& frame : file.frames)
            for (const GymRecord& r : frame) {
                if (r.type == 3) {
                    psgWrite(r.value);
                } else if (r.type == 1) {
                    ym2612LatchAddress0(r.reg);
                    ym2612WriteData0(r.value);
                } else {
                    ym2612LatchAddress1(r.reg);
                    ym2612WriteData1(r.value);
                }
            }
        for (int bank = 0; bank < 2; ++bank)
            for (int reg = 0; reg < 256; ++reg)
                if (reg != 0x2A || rom.pcm) {
                    EXPECT_EQ(ym2612Regs[bank][reg], registers[bank][reg]) << bank << ":" << reg;
                }
        if (psgBytes > 0) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(psgState.tone[i], psgAfter.tone[i]);
                EXPECT_EQ(psgState.volume[i], psgAfter.volume[i]);
            }
            EXPECT_EQ(psgState.noiseVolume, psgAfter.noiseVolume);
            EXPECT_EQ(psgState.noiseRate, psgAfter.noiseRate);
        }
    }
}

}  // namespace

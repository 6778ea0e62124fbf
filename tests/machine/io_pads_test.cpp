// The I/O area: the version register per country, the 3- and 6-button pad protocols on both
// ports and the 6-button timeout.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "m68k/m68k.h"
#include "machine/io.h"
#include "machine/memory_map.h"
#include "machine/scheduler.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr uint32_t versionAddress = 0xA10001;
constexpr uint32_t dataAddress[2] = {0xA10003, 0xA10005};
constexpr uint32_t ctrlAddress[2] = {0xA10009, 0xA1000B};
constexpr uint32_t timeoutCycles = 32 * 484;

class IoTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        savedCountry = ioCountry;
        ioCountry = 0;
        ASSERT_EQ(startWithRegion('J'), 1);
        m68kTotalCycles = 0;
        m68kFrameCycles = 1000;
    }
    void TearDown() override
    {
        ioCountry = savedCountry;
        std::memset(padState, 0, sizeof padState);
        MachineTest::TearDown();
    }
    int startWithRegion(char region)
    {
        std::vector<uint8_t> rom = makeRom({0x4E71});
        rom[0x1F0] = static_cast<uint8_t>(region);
        return start(rom);
    }
    // A pad of the given type on the port with the given buttons held.
    void setPad(int port, uint32_t type, std::initializer_list<PadButton> held)
    {
        padState[port] = PadState{};
        padState[port].type = type;
        for (PadButton b : held) padState[port].buttons[b] = 1;
    }
    void th(int port, int level) { m68kWriteByte(dataAddress[port], level ? 0x40 : 0x00); }
    uint8_t read(int port) { return m68kReadByte(dataAddress[port]); }

    uint32_t savedCountry = 0;
};

struct CountryCase {
    uint32_t country;
    char region;
    uint8_t version;
};

class IoCountryTest : public IoTest, public ::testing::WithParamInterface<CountryCase> {};

TEST_P(IoCountryTest, VersionRegisterFollowsTheCountry)
{
    const CountryCase c = GetParam();
    ioCountry = c.country;
    ASSERT_EQ(startWithRegion(c.region), 1);
    EXPECT_EQ(m68kReadByte(versionAddress), c.version);
    EXPECT_EQ(m68kReadWord(0xA10000), c.version);  // low byte of the word, high byte 0
    // Every other byte of the area that is not a data port reads 0.
    EXPECT_EQ(m68kReadByte(0xA10000), 0);
    EXPECT_EQ(m68kReadByte(0xA1001F), 0);
}

INSTANTIATE_TEST_SUITE_P(Countries, IoCountryTest,
                         ::testing::Values(CountryCase{0, 'J', 0x00}, CountryCase{0, 'E', 0xC0},
                                           CountryCase{0, 'U', 0x80}, CountryCase{0, ' ', 0x80},
                                           CountryCase{1, 'E', 0x00}, CountryCase{2, 'J', 0x80},
                                           CountryCase{3, 'U', 0xC0}));

TEST_F(IoTest, ResetReadsTheCountryAgain)
{
    ioCountry = 3;
    resetMachine();
    EXPECT_EQ(m68kReadByte(versionAddress), 0xC0);
    ioCountry = 0;
    resetMachine();
    EXPECT_EQ(m68kReadByte(versionAddress), 0x00);  // the header says 'J'
}

TEST_F(IoTest, ControlRegistersReadZeroWhateverWasWritten)
{
    m68kWriteByte(ctrlAddress[0], 0x40);
    m68kWriteByte(ctrlAddress[1], 0x7F);
    EXPECT_EQ(padCtrl[0], 0x40);
    EXPECT_EQ(padCtrl[1], 0x7F);
    EXPECT_EQ(m68kReadByte(ctrlAddress[0]), 0);
    EXPECT_EQ(m68kReadByte(ctrlAddress[1]), 0);
}

TEST_F(IoTest, WithoutTHAsOutputDataWritesDoNotChangeThePhase)
{
    for (int port = 0; port < 2; ++port) {
        setPad(port, 1, {PAD_B});
        th(port, 1);
        EXPECT_EQ(padPhase[port], 0);
        EXPECT_EQ(read(port), 0x33);  // TH-low byte: B is not on it
    }
}

TEST_F(IoTest, OnlyOutputBitsOfTheWriteCount)
{
    setPad(0, 1, {});
    m68kWriteByte(ctrlAddress[0], 0x40);
    m68kWriteByte(dataAddress[0], 0xBF);  // every bit but TH
    EXPECT_EQ(padPhase[0], 0);
    m68kWriteByte(dataAddress[0], 0xFF);
    EXPECT_EQ(padPhase[0], 1);
}

TEST_F(IoTest, ThreeButtonPadOnBothPorts)
{
    for (int port = 0; port < 2; ++port) {
        SCOPED_TRACE(port);
        m68kWriteByte(ctrlAddress[port], 0x40);
        setPad(port, 1, {PAD_A, PAD_START});
        th(port, 0);
        EXPECT_EQ(read(port), 0x03);
        setPad(port, 1, {PAD_UP, PAD_LEFT, PAD_C});
        EXPECT_EQ(read(port), 0x32);  // LEFT and C are not on the TH-low byte
        th(port, 1);
        EXPECT_EQ(read(port), 0x7F & ~0x01 & ~0x04 & ~0x20);
        setPad(port, 1, {PAD_DOWN, PAD_RIGHT, PAD_B, PAD_X, PAD_MODE});
        EXPECT_EQ(read(port), 0x7F & ~0x02 & ~0x08 & ~0x10);
        // Any number of TH edges only ever toggles between the two bytes.
        for (int i = 0; i < 7; ++i) th(port, i & 1);
        EXPECT_EQ(padPhase[port], 0);
    }
    // The two ports are independent.
    setPad(0, 1, {PAD_A});
    setPad(1, 1, {});
    th(0, 0);
    th(1, 0);
    EXPECT_EQ(read(0), 0x23);
    EXPECT_EQ(read(1), 0x33);
}

TEST_F(IoTest, SixButtonSequenceOnBothPorts)
{
    for (int port = 0; port < 2; ++port) {
        SCOPED_TRACE(port);
        m68kWriteByte(ctrlAddress[port], 0x40);
        setPad(port, 2, {PAD_UP, PAD_A, PAD_C, PAD_X, PAD_MODE, PAD_START});
        // Phase reached after each TH level, and the byte read there.
        const struct {
            int th;
            uint8_t phase;
            uint8_t value;
        } steps[] = {
            {1, 1, 0x7F & ~0x01 & ~0x20},  // UP, C
            {0, 2, 0x33 & ~0x01 & ~0x10 & ~0x20},
            {1, 3, 0x7F & ~0x01 & ~0x20},
            {0, 4, 0x33 & ~0x01 & ~0x10 & ~0x20},
            {1, 5, 0x7F & ~0x01 & ~0x20},
            {0, 6, 0x30 & ~0x10 & ~0x20},  // bits 0-3 low: a 6-button pad
            {1, 7, 0x7F & ~0x04 & ~0x08},  // X bit 2, MODE bit 3
            {0, 8, 0x3F & ~0x10 & ~0x20},
            {1, 9, 0x7F & ~0x01 & ~0x20},
            {0, 0, 0x33 & ~0x01 & ~0x10 & ~0x20},
            {0, 0, 0x33 & ~0x01 & ~0x10 & ~0x20},  // the same level again does not step
            {1, 1, 0x7F & ~0x01 & ~0x20},
        };
        for (const auto& s : steps) {
            th(port, s.th);
            EXPECT_EQ(padPhase[port], s.phase);
            EXPECT_EQ(read(port), s.value) << "phase " << int(s.phase);
        }
    }
}

TEST_F(IoTest, SixButtonExtraButtonsMapToTheirBits)
{
    m68kWriteByte(ctrlAddress[0], 0x40);
    setPad(0, 2, {PAD_Z, PAD_Y});
    for (int i = 0; i < 7; ++i) th(0, (i & 1) == 0);  // high, low, ... high: phase 7
    ASSERT_EQ(padPhase[0], 7);
    EXPECT_EQ(read(0), 0x7C);
}

TEST_F(IoTest, SixButtonTimeoutOnPortZeroAfterThirtyTwoLines)
{
    m68kWriteByte(ctrlAddress[0], 0x40);
    setPad(0, 2, {});
    th(0, 1);
    th(0, 0);
    th(0, 1);
    ASSERT_EQ(padPhase[0], 3);
    const uint32_t edge = padEdgeTime[0];
    EXPECT_EQ(edge, 1000u);  // step 1 and step 2 both at clock 1000

    m68kFrameCycles = edge + timeoutCycles;
    padCheckTimeout(0);
    EXPECT_EQ(padPhase[0], 3);  // exactly 32 lines: not yet
    m68kFrameCycles = edge + timeoutCycles + 1;
    padCheckTimeout(0);
    EXPECT_EQ(padPhase[0], 1);
}

// Once the sequence has timed out, a write of TH low is the first falling edge of a new
// sequence on either port, whether or not a read or the end of a line came first.
TEST_F(IoTest, SixButtonTimeoutComesBeforeAWriteOnBothPorts)
{
    for (int port = 0; port < 2; ++port) {
        SCOPED_TRACE(port);
        m68kWriteByte(ctrlAddress[port], 0x40);
        setPad(port, 2, {PAD_B, PAD_START});
        for (int i = 0; i < 9; ++i) th(port, (i & 1) == 0);  // high, low, ... high: phase 9
        ASSERT_EQ(padPhase[port], 9);
        m68kFrameCycles += timeoutCycles + 100;
        th(port, 0);
        EXPECT_EQ(padPhase[port], 2);
        EXPECT_EQ(read(port), 0x33 & ~0x20);  // START on the TH-low byte
        th(port, 1);
        EXPECT_EQ(read(port), 0x7F & ~0x10);  // B on the TH-high byte
    }
}

// A read after the timeout falls back to the TH-high byte of a new sequence.
TEST_F(IoTest, SixButtonTimeoutAtARead)
{
    m68kWriteByte(ctrlAddress[1], 0x40);
    setPad(1, 2, {PAD_B});
    th(1, 1);
    th(1, 0);
    ASSERT_EQ(padPhase[1], 2);
    m68kFrameCycles += timeoutCycles + 100;
    EXPECT_EQ(read(1), 0x7F & ~0x10);
    EXPECT_EQ(padPhase[1], 1);
}

TEST_F(IoTest, SixButtonTimeoutMeasuresAcrossTheClockWrap)
{
    m68kWriteByte(ctrlAddress[0], 0x40);
    setPad(0, 2, {});
    m68kTotalCycles = 0x3FFFFF00;
    m68kFrameCycles = 0;
    th(0, 1);
    th(0, 0);
    th(0, 1);
    // The scheduler folds the clock back by 0x40000000: 0x200 cycles have passed.
    m68kTotalCycles = 0x100;
    padCheckTimeout(0);
    EXPECT_EQ(padPhase[0], 3);
    m68kTotalCycles = 0x100 + static_cast<int32_t>(timeoutCycles);
    padCheckTimeout(0);
    EXPECT_EQ(padPhase[0], 1);
}

TEST_F(IoTest, TimeoutLeavesThreeButtonPadsAlone)
{
    m68kWriteByte(ctrlAddress[0], 0x40);
    setPad(0, 1, {});
    th(0, 0);
    m68kFrameCycles += 10 * timeoutCycles;
    padCheckTimeout(0);
    EXPECT_EQ(padPhase[0], 0);
}

TEST_F(IoTest, ResetReturnsThePortsToTheirStartState)
{
    m68kWriteByte(ctrlAddress[0], 0x40);
    m68kWriteByte(ctrlAddress[1], 0x40);
    setPad(0, 2, {});
    th(0, 1);
    th(0, 0);
    th(0, 1);
    ASSERT_NE(padPhase[0], 0);
    resetMachine();
    EXPECT_EQ(padCtrl[0], 0);
    EXPECT_EQ(padCtrl[1], 0);
    EXPECT_EQ(padPhase[0], 0);
    th(0, 1);
    EXPECT_EQ(padPhase[0], 0);
}

TEST_F(IoTest, PollCopiesTheFrontEndsPads)
{
    PadState pads[2] = {};
    pads[0].type = 2;
    pads[0].buttons[PAD_START] = 1;
    pads[1].type = 1;
    pads[1].buttons[PAD_LEFT] = 1;
    headlessSetPads(pads);
    ioPollInput();
    EXPECT_EQ(padState[0].type, 2u);
    EXPECT_NE(padState[0].buttons[PAD_START], 0u);
    EXPECT_EQ(padState[1].type, 1u);
    EXPECT_NE(padState[1].buttons[PAD_LEFT], 0u);
    EXPECT_EQ(padState[1].buttons[PAD_START], 0u);
    const PadState none[2] = {};
    headlessSetPads(none);
}

// A game reads its pad once a frame, with the TH high write first or the TH low write first,
// as a 3-button read (two levels) or a 6-button read (eight levels). On a 6-button pad each
// frame's reads must come out the same on either port: the sequence of the frame before has
// timed out by then, through the scheduler's end-of-line checks or at the first access.
struct PadFrameCase {
    const char* name;
    int port;
    int firstTh;
    std::vector<uint8_t> bytes;  // read after each TH write, levels alternating from firstTh
};

class PadFrameTest : public MachineTest, public ::testing::WithParamInterface<PadFrameCase> {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        ASSERT_EQ(start(makeRom({0x60FE})), 1);  // BRA.S to itself
        padEdgeTime[0] = padEdgeTime[1] = 0;
    }
    void TearDown() override
    {
        std::memset(padState, 0, sizeof padState);
        MachineTest::TearDown();
    }
};

// With UP, A, C, X, MODE and START held: the TH-high byte, the TH-low byte, the TH-low byte that
// marks a 6-button pad, the TH-high byte with the extra buttons and the last TH-low byte.
constexpr uint8_t thHighByte = 0x7F & ~0x01 & ~0x20;
constexpr uint8_t thLowByte = 0x33 & ~0x01 & ~0x10 & ~0x20;
constexpr uint8_t markByte = 0x30 & ~0x10 & ~0x20;
constexpr uint8_t extraByte = 0x7F & ~0x04 & ~0x08;
constexpr uint8_t lastLowByte = 0x3F & ~0x10 & ~0x20;

TEST_P(PadFrameTest, EveryFrameReadsTheSame)
{
    const PadFrameCase& c = GetParam();
    padState[c.port] = PadState{};
    padState[c.port].type = 2;
    for (PadButton b : {PAD_UP, PAD_A, PAD_C, PAD_X, PAD_MODE, PAD_START}) padState[c.port].buttons[b] = 1;
    m68kWriteByte(ctrlAddress[c.port], 0x40);
    for (int frame = 0; frame < 6; ++frame) {
        ASSERT_EQ(runVBlankLines(), 0);
        int level = c.firstTh;
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            m68kWriteByte(dataAddress[c.port], level ? 0x40 : 0x00);
            EXPECT_EQ(m68kReadByte(dataAddress[c.port]), c.bytes[i]) << "frame " << frame << ", read " << i;
            level ^= 1;
        }
        ASSERT_EQ(runActiveLines(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, PadFrameTest,
    ::testing::ValuesIn([] {
        const std::vector<uint8_t> threeHighFirst = {thHighByte, thLowByte};
        const std::vector<uint8_t> threeLowFirst = {thLowByte, thHighByte};
        const std::vector<uint8_t> sixHighFirst = {thHighByte, thLowByte, thHighByte, thLowByte,
                                                   thHighByte, markByte,  extraByte,  lastLowByte};
        const std::vector<uint8_t> sixLowFirst = {thLowByte, thHighByte, thLowByte,   thHighByte,
                                                  markByte,  extraByte,  lastLowByte, thHighByte};
        std::vector<PadFrameCase> cases;
        for (int port = 0; port < 2; ++port) {
            const bool one = port == 0;
            cases.push_back({one ? "Port1ThreeHighFirst" : "Port2ThreeHighFirst", port, 1, threeHighFirst});
            cases.push_back({one ? "Port1ThreeLowFirst" : "Port2ThreeLowFirst", port, 0, threeLowFirst});
            cases.push_back({one ? "Port1SixHighFirst" : "Port2SixHighFirst", port, 1, sixHighFirst});
            cases.push_back({one ? "Port1SixLowFirst" : "Port2SixLowFirst", port, 0, sixLowFirst});
        }
        return cases;
    }()),
    [](const ::testing::TestParamInfo<PadFrameCase>& info) { return std::string(info.param.name); });

}  // namespace

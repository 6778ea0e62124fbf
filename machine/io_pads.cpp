// The I/O chip at A10000-A1001F: the version register, the two pad ports and the 3- and
// 6-button pad protocols clocked by the TH line; and the pad poll of each frame.
#include "machine/io.h"

#include <cstring>

#include "m68k/m68k.h"
#include "machine/front_end.h"
#include "machine/line_timing.h"
#include "machine/machine.h"
#include "machine/memory_map.h"

uint8_t ioRegs[ioAreaSize];
uint32_t ioCountry = 0;
uint8_t padCtrl[2];
uint8_t padPhase[2];
uint32_t padEdgeTime[2];
PadState padState[2];

namespace {

constexpr uint32_t versionRegister = 1;
constexpr uint32_t headerRegion = 0x1F0;  // first letter of the cartridge's region field
constexpr uint8_t versionOverseas = 0x80;
constexpr uint8_t versionPal = 0x40;

constexpr uint32_t countryAuto = 0;
constexpr uint32_t countryJapan = 1;
constexpr uint32_t countryUsa = 2;
constexpr uint32_t countryEurope = 3;

constexpr uint32_t portData1 = 0xA10003;
constexpr uint32_t portData2 = 0xA10005;

constexpr uint8_t thBit = 0x40;
constexpr uint32_t padTypeSixButtons = 2;
constexpr uint8_t sixButtonPhases = 10;
// Without TH edges for 32 lines a 6-button pad drops back to the start of its sequence.
constexpr uint32_t sixButtonTimeoutLines = 32;
// The cycle clock wraps at this value.
constexpr int32_t cycleClockWrap = 0x40000000;

// What a port returns in each phase: the idle byte, and per data bit 0-5 the button that pulls
// it low when pressed (-1: the bit keeps its idle level).
struct PadPhaseRow {
    uint8_t base;
    int8_t bitButtons[6];
};

const PadPhaseRow PAD_PHASE_TABLE[sixButtonPhases] = {
    {0x33, {PAD_UP, PAD_DOWN, -1, -1, PAD_A, PAD_START}},                 // 0 TH low
    {0x7F, {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT, PAD_B, PAD_C}},        // 1 TH high
    {0x33, {PAD_UP, PAD_DOWN, -1, -1, PAD_A, PAD_START}},                 // 2 TH low
    {0x7F, {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT, PAD_B, PAD_C}},        // 3 TH high
    {0x33, {PAD_UP, PAD_DOWN, -1, -1, PAD_A, PAD_START}},                 // 4 TH low
    {0x7F, {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT, PAD_B, PAD_C}},        // 5 TH high
    {0x30, {-1, -1, -1, -1, PAD_A, PAD_START}},                           // 6 TH low: the 6-button mark
    {0x7F, {PAD_Z, PAD_Y, PAD_X, PAD_MODE, -1, -1}},                      // 7 TH high: extra buttons
    {0x3F, {-1, -1, -1, -1, PAD_A, PAD_START}},                           // 8 TH low
    {0x7F, {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT, PAD_B, PAD_C}},        // 9 TH high
};

uint8_t versionForCountry(uint32_t country)
{
    switch (country) {
    case countryJapan: return 0x00;
    case countryUsa: return versionOverseas;
    case countryEurope: return versionOverseas | versionPal;
    case countryAuto:
    default: break;
    }
    switch (m68kReadByte(headerRegion)) {
    case 'J': return 0x00;
    case 'E': return versionOverseas | versionPal;
    default: return versionOverseas;
    }
}

uint32_t cycleClock()
{
    return static_cast<uint32_t>(m68kTotalCycles) + m68kFrameCyclesNow();
}

inline bool validPort(int port) { return port == 0 || port == 1; }

}  // namespace

void ioPowerOn()
{
    padEdgeTime[0] = padEdgeTime[1] = 0;
}

void ioReset()
{
    std::memset(ioRegs, 0, sizeof ioRegs);
    ioRegs[versionRegister] = versionForCountry(ioCountry);
    std::memset(padCtrl, 0, sizeof padCtrl);
    std::memset(padPhase, 0, sizeof padPhase);
}

uint8_t ioReadByte(uint32_t address)
{
    if (address == portData1) return padReadData(0);
    if (address == portData2) return padReadData(1);
    const uint32_t offset = address - ioAreaStart;
    return offset < ioAreaSize ? ioRegs[offset] : 0;
}

void padWriteData(int port, uint32_t value)
{
    if (!validPort(port)) return;
    const uint8_t v = static_cast<uint8_t>(value & padCtrl[port]);  // only the output bits count
    if ((padCtrl[port] & thBit) == 0) return;
    const uint8_t th = (v & thBit) ? 1 : 0;
    if (padState[port].type != padTypeSixButtons) {
        padPhase[port] = th;
        return;
    }
    // A 6-button pad counts TH edges: each change of level steps the phase once, from the start
    // of a new sequence when the last one has timed out (a write is timed like a read).
    padCheckTimeout(port);
    uint8_t phase = padPhase[port];
    if (th == (phase & 1)) return;
    phase = static_cast<uint8_t>(phase + 1);
    if (phase >= sixButtonPhases) phase = 0;
    if (phase == 1 || phase == 2) padEdgeTime[port] = cycleClock();
    padPhase[port] = phase;
}

void padWriteCtrl1(uint32_t value)
{
    padCtrl[0] = static_cast<uint8_t>(value);
}

void padWriteCtrl2(uint32_t value)
{
    padCtrl[1] = static_cast<uint8_t>(value);
}

void padCheckTimeout(int port)
{
    if (!validPort(port) || padState[port].type != padTypeSixButtons) return;
    int32_t elapsed = static_cast<int32_t>(cycleClock() - padEdgeTime[port]);
    if (elapsed < 0) elapsed += cycleClockWrap;
    if (static_cast<int64_t>(elapsed) > static_cast<int64_t>(sixButtonTimeoutLines) * getCyclesPerLine())
        padPhase[port] = 1;
}

uint8_t padReadData(int port)
{
    if (!validPort(port)) return 0;
    padCheckTimeout(port);
    const PadPhaseRow& row = PAD_PHASE_TABLE[padPhase[port] < sixButtonPhases ? padPhase[port] : 0];
    uint8_t value = row.base;
    for (int bit = 0; bit < 6; ++bit) {
        const int button = row.bitButtons[bit];
        if (button >= 0 && padState[port].buttons[button] != 0) value = static_cast<uint8_t>(value & ~(1u << bit));
    }
    return value;
}

void ioPollInput()
{
    pollInput();
}

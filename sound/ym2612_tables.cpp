// The tables the YM2612 synthesis runs from, and the chip reset. Attenuation runs in envelope
// units of 96/4096 dB (4095: silence), amplitude 1.0 is 2^26 - 1, one sine period is 2048 steps.
// The tables that depend on the output rate are rebuilt at every reset.
#include <cmath>
#include <new>

#include "sound/sound.h"
#include "sound/ym2612.h"

int32_t* ym2612LinTable = nullptr;
const int32_t* ym2612SineTable[2048];
uint32_t ym2612EnvCurve[12289];
uint32_t ym2612IncTable[2048];
const uint32_t ym2612ZeroRates[32] = {};
uint8_t ym2612TablesBuilt = 0;

// The chip's detune offsets by DT & 3 and key code.
const int8_t ym2612DetuneSource[4][32] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 8, 8},
    {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16},
    {2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22},
};

namespace {

constexpr uint32_t resetPanFirst = 0xB4;  // the pan registers of the bank's three channels
constexpr uint32_t resetPanLast = 0xB6;
constexpr uint32_t resetPan = 0xC0;       // left and right on

constexpr int linTableSize = 32768;
constexpr int linNegative = 0x4000;  // entries 0x4000 + i hold -lin[i]
constexpr int attenuationSteps = 4095;
constexpr double fullAmplitude = 67108863.0;
constexpr double attenuationPerUnit = 0.001171875;  // log10 of one envelope unit (96/4096 dB / 20)
constexpr double sineStepAngle = 0.0030679615757616113;  // pi / 1024
constexpr double unitsPerDb = 42.666666666666664;       // 4096 / 96
constexpr int sinePeriod = 2048;
constexpr int envSegment = 4096;
constexpr double chipClockTimes4096 = 3.11296e10;  // 7.6 MHz x 4096
constexpr double clocksPerSample = 36.0;
constexpr uint32_t defaultRate = 44100;
constexpr double attackDivisor = 1596512.0;
constexpr double decayDivisor = 22057584.0;
constexpr uint32_t instantAttack = 0x0FFFFFFF;
constexpr int rateCount = 94;
constexpr int chipRates = 64;

}  // namespace

int ym2612BuildTables()
{
    if (ym2612TablesBuilt) return 1;
    int32_t* lin = new (std::nothrow) int32_t[linTableSize];
    if (lin == nullptr) return 0;
    ym2612LinTable = lin;
    ym2612TablesBuilt = 1;

    for (int i = 0; i < linTableSize; ++i) lin[i] = 0;
    for (int i = 0; i < attenuationSteps; ++i) {
        lin[i] = static_cast<int32_t>(fullAmplitude / std::pow(10.0, i * attenuationPerUnit));
        lin[linNegative + i] = -lin[i];
    }

    // Each sine step points at its attenuation; an envelope value added to the pointer gives the
    // product of sine and envelope. Steps 0 and 1024 sit on a zero entry.
    ym2612SineTable[0] = lin + attenuationSteps;
    ym2612SineTable[sinePeriod / 2] = lin + attenuationSteps;
    for (int i = 1; i <= sinePeriod / 4; ++i) {
        const double db = std::log10(1.0 / std::sin(i * sineStepAngle)) * 20.0;
        const int att = static_cast<int>(db * unitsPerDb);
        ym2612SineTable[i] = lin + att;
        ym2612SineTable[sinePeriod / 2 - i] = lin + att;
        ym2612SineTable[sinePeriod / 2 + i] = lin + linNegative + att;
        ym2612SineTable[sinePeriod - i] = lin + linNegative + att;
    }

    for (int k = 0; k < envSegment; ++k) {
        const double x = static_cast<double>(envSegment - 1 - k) / envSegment;
        ym2612EnvCurve[k] = static_cast<uint32_t>(std::pow(x, 8.0) * envSegment);
        ym2612EnvCurve[envSegment + k] = static_cast<uint32_t>(k);
        ym2612EnvCurve[2 * envSegment + k] = static_cast<uint32_t>(envSegment - 1 - k);
    }
    ym2612EnvCurve[3 * envSegment] = ym2612Silence;
    return 1;
}

void ym2612BuildRateTables()
{
    Ym2612State& chip = ym2612State;
    // Before any output format was chosen the tables follow the highest rate.
    const uint32_t rate = soundSampleRate != 0 ? soundSampleRate : defaultRate;
    const double freqBase = chipClockTimes4096 / rate * (1.0 / clocksPerSample);
    chip.freqBase = static_cast<uint32_t>(freqBase);
    const double base = chip.freqBase;

    for (int d = 0; d < 4; ++d) {
        for (int k = 0; k < 32; ++k) {
            const double v = ym2612DetuneSource[d][k] * base * (1.0 / 512);
            chip.detune[d][k] = static_cast<int32_t>(v);
            chip.detune[4 + d][k] = static_cast<int32_t>(-v);
        }
    }

    for (int r = 0; r < 4; ++r) chip.attackRates[r] = chip.decayRates[r] = 0;
    for (int r = 4; r < chipRates; ++r) {
        double x = base * (1.0 / 4096);
        if (r < 60) x = x * (1 + (r & 3) * 0.25);
        x = x * std::ldexp(1.0, (r >> 2) - 1) * std::ldexp(1.0, 28);
        chip.attackRates[r] = static_cast<uint32_t>(x / attackDivisor);
        chip.decayRates[r] = static_cast<uint32_t>(x / decayDivisor);
    }
    chip.attackRates[62] = chip.attackRates[63] = instantAttack;
    for (int r = chipRates; r < rateCount; ++r) {
        chip.attackRates[r] = chip.attackRates[63];
        chip.decayRates[r] = chip.decayRates[63];
    }

    for (int f = 0; f < 2048; ++f) ym2612IncTable[f] = static_cast<uint32_t>(base * f * 0.125);
}

void ym2612ClearState(Ym2612State* chip, Ym2612Channel* channels, int count)
{
    chip->status = 0;
    chip->mode = 0;
    chip->NA = chip->countA = chip->NB = chip->countB = 0;
    for (int c = 0; c < count; ++c) {
        channels[c].baseInc = 0;
        for (Ym2612Operator& op : channels[c].op) {
            op.ssgEg = 0;
            op.envState = ym2612EnvStateOff;
            op.envCounter = ym2612EnvOff;
            op.envTarget = ym2612EnvOffTarget;
            op.envInc = 0;
        }
    }
}

void ym2612Reset()
{
    ym2612BuildRateTables();
    ym2612ClearState(&ym2612State, ym2612Channels, 6);
    // Every register is cleared but the pans: the chip comes out of reset with both outputs of
    // every channel on, and a pan of 00 would mute it.
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t reg = ym2612ReplayOrder(i);
        const uint32_t value = (reg >= resetPanFirst && reg <= resetPanLast) ? resetPan : 0;
        ym2612LatchAddress0(reg);
        ym2612WriteData0(value);
        ym2612LatchAddress1(reg);
        ym2612WriteData1(value);
    }
    ym2612DacCount = 0;  // drop the byte the 0x2A write queued
}

/*
 * Finds the main frequency of mixed samples and writes the register sequences that set up and key
 * an FM channel. dominantFrequency windows a power-of-two stretch, transforms it with fft and
 * interpolates around the largest bin. patchCarrier loads a channel through ymWrite and ends in
 * keyOn, so a key mask of 0 leaves it patched but not keyed.
 */
#include "tests/sound/sound_test_support.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

// In-place radix-2 transform: a bit-reversal reorder, then butterflies over blocks that double in
// length. The size must be a power of two, or the halved indices no longer pair up.
void fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> wlen(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t j = 0; j < len / 2; ++j) {
                const std::complex<double> u = a[i + j];
                const std::complex<double> v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                w *= wlen;
            }
        }
    }
}

}  // namespace

double dominantFrequency(const std::vector<int16_t>& samples, double rate)
{
    size_t n = 1;
    while (n * 2 <= samples.size()) n *= 2;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                              static_cast<double>(n - 1));
        a[i] = samples[i] * w;
    }
    fft(a);
    // Bin 0, the constant part, is skipped, which also keeps peak - 1 inside the array.
    size_t peak = 1;
    for (size_t k = 1; k < n / 2; ++k)
        if (std::abs(a[k]) > std::abs(a[peak])) peak = k;
    const double l = std::log(std::abs(a[peak - 1]) + 1e-9);
    const double c = std::log(std::abs(a[peak]) + 1e-9);
    const double r = std::log(std::abs(a[peak + 1]) + 1e-9);
    // The vertex of a parabola through the three log magnitudes, as an offset in bins.
    const double delta = 0.5 * (l - r) / (l - 2 * c + r);
    return (static_cast<double>(peak) + delta) * rate / static_cast<double>(n);
}

void keyOn(int channel, uint32_t keyMask)
{
    // Bit 2 of the field picks the bank, so channels 3-5 are sent as 4-6.
    const uint32_t field = channel < 3 ? static_cast<uint32_t>(channel) : static_cast<uint32_t>(channel + 1);
    ymWrite(0, 0x28, keyMask | field);
}

void patchCarrier(int channel, uint32_t fnum, uint32_t block, uint32_t keyMask, uint32_t algorithm)
{
    const int bank = channel / 3;
    const uint32_t c = static_cast<uint32_t>(channel % 3);
    for (uint32_t slot = 0; slot < 4; ++slot) {
        const uint32_t o = c + 4 * slot;
        ymWrite(bank, 0x30 + o, 0x01);  // DT 0, MUL 1
        ymWrite(bank, 0x40 + o, 0x00);  // TL 0
        ymWrite(bank, 0x50 + o, 0x1F);  // KS 0, AR 31
        ymWrite(bank, 0x60 + o, 0x00);
        ymWrite(bank, 0x70 + o, 0x00);
        ymWrite(bank, 0x80 + o, 0x0F);  // SL 0, RR 15
    }
    ymWrite(bank, 0xB0 + c, algorithm);
    ymWrite(bank, 0xB4 + c, 0xC0);
    // The high byte is only latched; the low write after it applies both.
    ymWrite(bank, 0xA4 + c, (block << 3) | (fnum >> 8));
    ymWrite(bank, 0xA0 + c, fnum & 0xFF);
    keyOn(channel, keyMask);
}

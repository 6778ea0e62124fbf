// Any value written to any VDP port in any order, at any width, must keep every access inside
// VRAM, CRAM, VSRAM and the latch buffers; the sanitizer build turns a stray access into a failure.
#include <random>

#include "tests/vdp/vdp_fixture.h"

namespace {

using VdpPortFuzzTest = VdpTest;

TEST_F(VdpPortFuzzTest, RandomPortTrafficStaysInsideTheVdpMemories)
{
    std::mt19937 rng(0x7A1E5u);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    constexpr int operations = 50000;
    int charged = 0;  // operations that ran a DMA long enough to cost time
    for (int i = 0; i < operations; ++i) {
        m68kCycleBudget = 0;  // a frame's scheduler would start each slice afresh
        const uint32_t value = static_cast<uint32_t>(rng());
        const uint32_t port = 0xC00000 + pick(10);
        switch (pick(12)) {
        case 0: m68kWriteWord(port & ~1u, value); break;
        case 1: m68kWriteLong(port & ~3u, value); break;
        case 2: m68kWriteByte(port, value); break;
        case 3: m68kReadByte(port); break;
        case 4: m68kReadWord(port & ~1u); break;
        case 5: m68kReadLong(port & ~3u); break;
        case 6: {
            // DMA registers, lengths mostly short so that the run stays quick.
            const int reg = 19 + static_cast<int>(pick(5));
            uint8_t v = static_cast<uint8_t>(value);
            if (reg == 20 && pick(64) != 0) v &= 0x00;
            if (reg == 19 && pick(4) != 0) v &= 0x3F;
            setReg(reg, v);
            break;
        }
        case 7: {
            int reg = static_cast<int>(pick(32));  // indexes 25-31 included; lengths are case 6's
            if (reg == 19 || reg == 20) reg += 10;
            setReg(reg, static_cast<uint8_t>(value));
            break;
        }
        case 8: {
            // Half of the commands are the DMA codes, the rest any code at all.
            static constexpr uint8_t dmaCodes[4] = {0x21, 0x23, 0x25, 0x30};
            const uint8_t code = pick(2) ? dmaCodes[pick(4)] : static_cast<uint8_t>(value & 0x3F);
            command(code, static_cast<uint16_t>(value >> 8));
            if (pick(2)) vdpWriteData(static_cast<uint16_t>(value));  // runs an armed fill
            break;
        }
        case 9: {
            const int line = static_cast<int>(pick(280)) - 8;
            vdpLatchLineRegs(line);
            vdpLatchLineScroll(line);
            vdpLatchLineCram(line);
            vdpGetLineReg(static_cast<int>(pick(40)) - 4, line);
            break;
        }
        case 10: vdpWriteData(static_cast<uint16_t>(value)); break;
        default: vdpWriteCtrl(static_cast<uint16_t>(value)); break;
        }
        if (m68kCycleBudget < 0) ++charged;
        ASSERT_EQ(vdpReadStatus() & ~0x00CCu, 0x0200u);  // FIFO empty, never full
    }
    EXPECT_GT(charged, 300);
    // The ports still work normally after the storm.
    setReg(15, 2);
    setReg(23, 0x00);
    command(0x01, 0x1234);
    vdpWriteData(0xA55A);
    command(0x00, 0x1234);
    EXPECT_EQ(vdpReadData(), 0xA55A);
}

}  // namespace

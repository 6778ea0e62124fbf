// The three DMA kinds: exact memory results, lengths, wrap and clipping, and the cycles each one
// charges to the 68000.
#include <vector>

#include "tests/vdp/vdp_fixture.h"

namespace {

class VdpDmaTest : public VdpTest {
protected:
    void SetUp() override
    {
        VdpTest::SetUp();
        setReg(1, 0x40);  // display on, DMA-enable bit clear: it is not consulted
        vdpVBlank = 0;    // active display: the slow rates
    }
};

// Expected charges: length x 484 / rate, rates per line from the 68000 core's table.
constexpr int32_t charge(uint32_t length, uint32_t rate) { return static_cast<int32_t>(length * 484 / rate); }

TEST_F(VdpDmaTest, FillWritesTheLowByteOnceAndTheHighByteLengthTimes)
{
    setReg(15, 1);
    setDmaLength(4);
    setReg(23, 0x80);
    command(0x21, 0x0000);
    EXPECT_EQ(vdpFillPending, 1u);
    EXPECT_EQ(vram[0], 0);  // armed only: the data write runs it
    const int32_t cycles = chargedBy([] { vdpWriteData(0xAB12); });
    EXPECT_EQ(cycles, charge(4, 15));
    const uint8_t expected[6] = {0x12, 0xAB, 0xAB, 0xAB, 0xAB, 0x00};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(vram[i], expected[i]) << "byte " << i;
    EXPECT_EQ(vdpAddress, 0x0000);
    EXPECT_EQ(vdpFillPending, 0u);
    EXPECT_EQ(vdpGetReg(19), 4);
    // The next data write is an ordinary one again.
    vdpWriteData(0x5555);
    EXPECT_EQ(vramWord(0), 0x5555);
}

TEST_F(VdpDmaTest, ByteWriteFillsWithTheByteTwiceAndLengthZeroActsAsOne)
{
    setReg(15, 2);
    setDmaLength(0);
    setReg(23, 0x80);
    command(0x21, 0x0300);
    const int32_t cycles = chargedBy([] { vdpWriteDataByte(0x5A); });
    EXPECT_EQ(cycles, 0);
    EXPECT_EQ(vramWord(0x0300), 0x5A5A);
    EXPECT_EQ(vram[0x0302], 0);
}

TEST_F(VdpDmaTest, FillStepsByTheIncrementAndWrapsAtTheEndOfVram)
{
    setReg(15, 2);
    setDmaLength(3);
    setReg(23, 0x80);
    setReg(12, 0x81);  // H40
    vdpVBlank = 1;     // blanking rate
    command(0x21, 0xFFFE);
    const int32_t cycles = chargedBy([] { vdpWriteData(0x1234); });
    EXPECT_EQ(cycles, charge(3, 204));
    EXPECT_EQ(vram[0xFFFE], 0x34);
    EXPECT_EQ(vram[0xFFFF], 0x12);
    EXPECT_EQ(vram[0x0001], 0x12);
    EXPECT_EQ(vram[0x0003], 0x12);
    EXPECT_EQ(vram[0x0000], 0x00);
    EXPECT_EQ(vram[0x0005], 0x00);
}

TEST_F(VdpDmaTest, CopyReadsAcrossTheEndOfVramAndRunsForwards)
{
    vram[0xFFFF] = 0x11;
    vram[0x0000] = 0x22;
    setReg(15, 1);
    setDmaLength(2);
    setReg(21, 0xFF);
    setReg(22, 0xFF);
    setReg(23, 0xC0);
    const int32_t cycles = chargedBy([] { command(0x30, 0x4000); });
    EXPECT_EQ(cycles, charge(2, 8));
    EXPECT_EQ(vram[0x4000], 0x11);
    EXPECT_EQ(vram[0x4001], 0x22);
    EXPECT_EQ(vdpAddress, 0x4000);
    EXPECT_EQ(vdpGetReg(21), 0xFF);

    // Overlapping ranges: each byte copied is read after the one before was written.
    for (int i = 0; i < 4; ++i) vram[0x100 + i] = static_cast<uint8_t>(i + 1);
    setDmaLength(4);
    setReg(21, 0x00);
    setReg(22, 0x01);
    command(0x30, 0x0101);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(vram[0x100 + i], 1) << "byte " << i;
}

TEST_F(VdpDmaTest, CopyTargetStepsByTheIncrement)
{
    vram[0x2000] = 0xA1;
    vram[0x2001] = 0xB2;
    vram[0x2002] = 0xC3;
    setReg(15, 2);
    setReg(12, 0x81);
    setDmaLength(3);
    setReg(21, 0x00);
    setReg(22, 0x20);
    setReg(23, 0xC0);
    const int32_t cycles = chargedBy([] { command(0x30, 0x3000); });
    EXPECT_EQ(cycles, charge(3, 9));
    EXPECT_EQ(vram[0x3000], 0xA1);
    EXPECT_EQ(vram[0x3001], 0x00);
    EXPECT_EQ(vram[0x3002], 0xB2);
    EXPECT_EQ(vram[0x3004], 0xC3);
}

TEST_F(VdpDmaTest, TransferToVramReadsTheBusAndChargesTwiceTheWords)
{
    setReg(15, 2);
    setDmaLength(4);
    setDmaSource(romPatternStart);
    const int32_t cycles = chargedBy([] { command(0x21, 0x0800); });
    EXPECT_EQ(cycles, charge(8, 16));
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(vram[0x0800 + i], romPattern(romPatternStart + i)) << i;
    EXPECT_EQ(vram[0x0808], 0);
    EXPECT_EQ(vdpAddress, 0x0800);
    EXPECT_EQ(vdpGetReg(19), 4);
    EXPECT_EQ(vdpGetReg(21), static_cast<uint8_t>(romPatternStart >> 1));
    // After the DMA the data port writes VRAM (mode 1) at the command's address.
    vdpWriteData(0x0102);
    EXPECT_EQ(vramWord(0x0800), 0x0102);
}

TEST_F(VdpDmaTest, TransferToAnOddVramAddressStoresTheHighByteFirst)
{
    setReg(15, 2);
    setDmaLength(2);
    setDmaSource(romPatternStart);
    command(0x21, 0x0801);
    EXPECT_EQ(vram[0x0800], 0);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(vram[0x0801 + i], romPattern(romPatternStart + i)) << i;
}

TEST_F(VdpDmaTest, TransferSourceCountsOnAcross128KAndWorkRamIsASource)
{
    setReg(15, 2);
    setDmaLength(4);
    setDmaSource(0x1FFFC);
    command(0x21, 0x0000);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(vram[i], romPattern(0x1FFFC + i)) << i;

    for (uint32_t i = 0; i < 6; ++i) workRam[i] = static_cast<uint8_t>(0xC0 + i);
    setDmaLength(3);
    setDmaSource(0xFF0000);
    EXPECT_EQ(vdpGetReg(23), 0x7F);
    command(0x21, 0x1000);
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(vram[0x1000 + i], 0xC0 + i) << i;
}

// The DMA reads ROM and work RAM directly and everything else through the 68000's map: each
// source gives the bytes that the map gives there (the ROM image's last bytes and what lies past
// it, work RAM through its first mirror and its last bytes, Z80 RAM, the I/O area).
TEST_F(VdpDmaTest, TransferSourcesGiveWhatTheMapGives)
{
    const uint32_t sources[] = {0x3FFF8, 0x3FFFC, 0x3FFFF8, 0xE01230, 0xFFFFF8, 0xA00100, 0xA10000};
    for (uint32_t i = 0; i < 0x10000; ++i) workRam[i] = static_cast<uint8_t>(i * 3 + (i >> 8) * 7 + 1);
    for (uint32_t i = 0; i < 0x2000; ++i) z80Ram[i] = static_cast<uint8_t>(i * 5 + (i >> 8) * 11 + 2);
    setReg(15, 2);
    for (uint32_t source : sources) {
        std::vector<uint8_t> expected;
        for (uint32_t i = 0; i < 16; ++i) expected.push_back(m68kReadByte(source + i));
        for (uint32_t i = 0; i < 16; ++i) vram[0x2000 + i] = 0;
        setDmaLength(8);
        setDmaSource(source);
        command(0x21, 0x2000);
        for (uint32_t i = 0; i < 16; ++i)
            EXPECT_EQ(vram[0x2000 + i], expected[i]) << "source " << std::hex << source << ", byte " << std::dec << i;
    }
}

TEST_F(VdpDmaTest, TransferWrapsTheTargetAtTheEndOfVram)
{
    setReg(15, 2);
    setDmaLength(2);
    setDmaSource(romPatternStart);
    command(0x21, 0xFFFE);
    EXPECT_EQ(vram[0xFFFE], romPattern(romPatternStart));
    EXPECT_EQ(vram[0xFFFF], romPattern(romPatternStart + 1));
    EXPECT_EQ(vram[0x0000], romPattern(romPatternStart + 2));
    EXPECT_EQ(vram[0x0001], romPattern(romPatternStart + 3));
}

struct ClipCase {
    const char* name;
    uint8_t code;
    uint16_t address;
    uint32_t words;
    uint32_t written;  // words that land, which is also the charged length
    uint32_t size;
};

void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << c.name;
}

class VdpDmaClipTest : public VdpDmaTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(VdpDmaClipTest, ShortTransferIsClippedAtTheEndOfTheMemory)
{
    const ClipCase& c = GetParam();
    for (uint32_t i = 0; i < 256; ++i) workRam[i] = static_cast<uint8_t>(i + 1);
    setReg(12, 0x81);  // H40
    vdpVBlank = 1;     // blanking rate
    setReg(15, 2);
    setDmaLength(c.words);
    setDmaSource(0xFF0000);
    const int32_t cycles = chargedBy([&] { command(c.code, c.address); });
    EXPECT_EQ(cycles, charge(c.written, 205));
    const uint8_t* memory = c.code == 0x23 ? cram : vsram;
    for (uint32_t a = 0; a < c.size; ++a) {
        const bool inside = a >= c.address && a < c.address + 2 * c.written;
        EXPECT_EQ(memory[a], inside ? workRam[a - c.address] : 0) << "byte " << a;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VdpDmaClipTest,
    ::testing::Values(ClipCase{"CramWhole", 0x23, 0x0000, 80, 64, 128},
                      ClipCase{"CramTail", 0x23, 0x0078, 8, 4, 128},
                      ClipCase{"CramExact", 0x23, 0x0070, 8, 8, 128},
                      ClipCase{"CramPastEnd", 0x23, 0x0100, 80, 0, 128},
                      ClipCase{"VsramWhole", 0x25, 0x0000, 50, 40, 80},
                      ClipCase{"VsramTail", 0x25, 0x0048, 6, 4, 80}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

TEST_F(VdpDmaTest, TransferToCramWritesOnlyBytesInsideWhenTheIncrementOvershoots)
{
    // The clip assumes increment 2; with 4 the later words step past the end and are dropped.
    for (uint32_t i = 0; i < 64; ++i) workRam[i] = static_cast<uint8_t>(0x80 + i);
    setReg(15, 4);
    setDmaLength(4);
    setDmaSource(0xFF0000);
    const int32_t cycles = chargedBy([] { command(0x23, 0x0076); });
    EXPECT_EQ(cycles, charge(4, 16));  // 0x76 + 8 = 0x7E: no clip
    EXPECT_EQ(cram[0x76], 0x80);
    EXPECT_EQ(cram[0x77], 0x81);
    EXPECT_EQ(cram[0x7A], 0x82);
    EXPECT_EQ(cram[0x7B], 0x83);
    EXPECT_EQ(cram[0x7E], 0x84);
    EXPECT_EQ(cram[0x7F], 0x85);
    EXPECT_EQ(cram[0x78], 0x00);
}

TEST_F(VdpDmaTest, CodesWithoutAValidTargetOrModeStartNoDma)
{
    setReg(15, 2);
    setDmaLength(4);
    setDmaSource(romPatternStart);
    setReg(23, 0xC0);  // copy mode: code 0x21 starts nothing
    EXPECT_EQ(chargedBy([] { command(0x21, 0x0000); }), 0);
    EXPECT_EQ(vdpFillPending, 0u);
    EXPECT_EQ(vram[0], 0);
    vdpWriteData(0x4321);  // an ordinary VRAM write
    EXPECT_EQ(vramWord(0), 0x4321);

    setDmaSource(romPatternStart);  // bit 7 of register 23 clear again
    EXPECT_EQ(chargedBy([] { command(0x27, 0x0010); }), 0);  // target 7: nothing
    EXPECT_EQ(vram[0x10], 0);
    EXPECT_EQ(chargedBy([] { command(0x30, 0x0010); }), 0);  // copy code without copy mode
    EXPECT_EQ(vram[0x10], 0);
    EXPECT_EQ(chargedBy([] { command(0x01, 0x0010); }), 0);  // no CD5: a plain command
    // CD5 and CD0 with target bits 001: a VRAM transfer, whatever CD4.
    EXPECT_EQ(chargedBy([] { command(0x31, 0x0010); }), charge(8, 16));
    EXPECT_EQ(vram[0x10], romPattern(romPatternStart));
}

}  // namespace

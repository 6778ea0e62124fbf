// Blanking flags, V- and H-interrupt requests with their pending rules and entry into the 68000,
// the HV counter, and the per-line latches.
#include "tests/vdp/vdp_fixture.h"

namespace {

class VdpStatusTest : public VdpTest {
protected:
    void SetUp() override
    {
        VdpTest::SetUp();
        m68kPc = 0x200;
        m68kA[7] = stackTop;
    }
    static void setMask(int level)
    {
        m68kSr = static_cast<uint16_t>(0x2000 | (level << 8));
        m68kSrChanged();
    }
    static int mask() { return (m68kSr >> 8) & 7; }
};

TEST_F(VdpStatusTest, VInterruptIsTakenAtOnceWhenTheMaskAllows)
{
    setReg(1, 0x20);
    setMask(5);
    vdpVBlankStart();
    EXPECT_EQ(m68kPc, vIntHandler);
    EXPECT_EQ(mask(), 6);
    EXPECT_EQ(m68kReadLong(stackTop - 4), 0x200u);  // the interrupted PC
    EXPECT_EQ(vdpVIntPending, 0u);
    EXPECT_EQ(vdpReadStatus(), 0x0288);  // V-interrupt occurred, V-blank
    vdpVBlankEnd();
    EXPECT_EQ(vdpReadStatus(), 0x0200);
}

TEST_F(VdpStatusTest, MaskedVInterruptStaysPendingAndIsTakenWhenTheMaskDrops)
{
    setReg(1, 0x20);
    setMask(7);
    vdpVBlankStart();
    EXPECT_EQ(m68kPc, 0x200u);
    EXPECT_EQ(vdpReadStatus(), 0x0208);  // bit 7 reports a taken interrupt, not a pending one
    vdpVBlankEnd();
    EXPECT_EQ(vdpVIntPending, 1u);
    setMask(6);  // still not below 6
    EXPECT_EQ(m68kPc, 0x200u);
    setMask(3);
    EXPECT_EQ(m68kPc, vIntHandler);
    EXPECT_EQ(mask(), 6);
    EXPECT_EQ(vdpReadStatus(), 0x0280);  // taken after V-blank ended: bit 7 until the next end
    vdpVBlankStart();  // a new request, held by the handler's mask 6
    EXPECT_EQ(m68kPc, vIntHandler);
    EXPECT_EQ(vdpVIntPending, 1u);
    vdpVBlankEnd();
    EXPECT_EQ(vdpReadStatus() & 0x80, 0);
}

TEST_F(VdpStatusTest, VBeforeHAndHWaitsBelowMaskFour)
{
    setReg(0, 0x10);
    setReg(1, 0x20);
    setMask(7);
    vdpVBlankStart();
    vdpRequestHInt();
    EXPECT_EQ(vdpVIntPending, 1u);
    EXPECT_EQ(vdpHIntPending, 1u);
    setMask(3);  // both allowed: V is taken and raises the mask to 6, so H waits
    EXPECT_EQ(m68kPc, vIntHandler);
    EXPECT_EQ(vdpHIntPending, 1u);
    setMask(5);
    EXPECT_EQ(m68kPc, vIntHandler);
    setMask(3);
    EXPECT_EQ(m68kPc, hIntHandler);
    EXPECT_EQ(mask(), 4);
    EXPECT_EQ(vdpHIntPending, 0u);
    // The H entry stacked the V handler's PC above the first frame.
    EXPECT_EQ(m68kReadLong(stackTop - 6 - 4), vIntHandler);
}

TEST_F(VdpStatusTest, MaskFiveTakesVAndHoldsH)
{
    setReg(0, 0x10);
    setReg(1, 0x20);
    setMask(5);
    vdpRequestHInt();
    EXPECT_EQ(m68kPc, 0x200u);
    EXPECT_EQ(vdpHIntPending, 1u);
    vdpVBlankStart();
    EXPECT_EQ(m68kPc, vIntHandler);
    EXPECT_EQ(vdpHIntPending, 1u);
}

TEST_F(VdpStatusTest, EnableBitsCountOnlyAtTheRequest)
{
    setMask(0);
    vdpRequestHInt();  // register 0 bit 4 clear: the request is lost
    vdpVBlankStart();  // register 1 bit 5 clear
    setReg(0, 0x10);
    setReg(1, 0x20);
    setMask(0);
    EXPECT_EQ(m68kPc, 0x200u);
    EXPECT_EQ(vdpReadStatus() & 0x80, 0);

    // Clearing the enable bit does not withdraw a request that is already pending.
    setMask(7);
    vdpRequestHInt();
    setReg(0, 0x00);
    setMask(3);
    EXPECT_EQ(m68kPc, hIntHandler);
}

TEST_F(VdpStatusTest, BlankingFlagsAreStatusBitsThreeAndTwo)
{
    vdpVBlankStart();
    EXPECT_EQ(vdpReadStatus(), 0x0208);
    vdpVBlankEnd();
    vdpHBlankStart();
    EXPECT_EQ(vdpReadStatus(), 0x0204);
    EXPECT_EQ(m68kReadByte(0xC00005), 0x04u);
    vdpHBlankEnd();
    EXPECT_EQ(vdpReadStatus(), 0x0200);
    vdpSetSpriteOverflow();
    EXPECT_EQ(vdpReadStatus(), 0x0240);
    vdpClearSpriteOverflow();
    EXPECT_EQ(vdpReadStatus(), 0x0200);
}

TEST_F(VdpStatusTest, HvCounterCombinesTheStoredLineWithTheCpuPosition)
{
    vdpSetHv(0x3400);
    vdpSetLine(0x34);
    // The H counter is the slice's position, 1047 x 1354 / 4096 = 0x15A; its low byte is read.
    m68kSliceBudget = 1047;
    m68kCycleBudget = 0;
    EXPECT_EQ(m68kReadByte(0xC00008), 0x34u);
    EXPECT_EQ(m68kReadByte(0xC00009), 0x5Au);
    EXPECT_EQ(m68kReadWord(0xC00008), 0x345Au);
    EXPECT_EQ(vdpReadVCounter(), 0x34);
    EXPECT_EQ(vdpReadHCounter(), 0x5A);
    EXPECT_EQ(vdpReadHv(), 0x345A);
    vdpSetHv(0xE0FF);  // only the high byte of the latch is ever read
    EXPECT_EQ(vdpReadHv(), 0xE05A);
    EXPECT_EQ(vdpLine, 0x34);
}

TEST_F(VdpStatusTest, RegisterLatchKeepsTheValueOfItsMoment)
{
    setReg(12, 0x81);
    vdpLatchLineRegs(0);
    setReg(12, 0x00);
    vdpLatchLineRegs(1);
    EXPECT_EQ(vdpGetLineReg(12, 0), 0x81);
    EXPECT_EQ(vdpGetLineReg(12, 1), 0x00);
    EXPECT_EQ(vdpGetReg(12), 0x00);
    for (int i = vdpRegCount; i < vdpRegCount + 3; ++i) EXPECT_EQ(vdpLineRegs[0].regs[i], 0);
    // Out-of-range slots and registers are refused, not written past the table.
    vdpLatchLineRegs(-1);
    vdpLatchLineRegs(vdpLineSlots);
    EXPECT_EQ(vdpGetLineReg(12, vdpLineSlots), 0);
    EXPECT_EQ(vdpGetLineReg(vdpRegCount, 0), 0);
    vdpLatchLineRegs(262);
    EXPECT_EQ(vdpGetLineReg(12, 262), 0x00);
}

TEST_F(VdpStatusTest, ScrollLatchReadsRegister13AtTheMomentOfTheLatch)
{
    vram[0xFC00] = 0x01;
    vram[0xFC01] = 0x02;
    vram[0xFC02] = 0x03;
    vram[0xFC03] = 0x04;
    vram[0x0400] = 0xA0;
    vram[0x0403] = 0xA3;
    for (uint32_t i = 0; i < vsramSize; ++i) vsram[i] = static_cast<uint8_t>(i + 1);
    setReg(13, 0xFF);  // only bits 5-0: base 0xFC00
    vdpLatchLineScroll(5);
    setReg(13, 0x01);
    vsram[0] = 0x77;
    vdpLatchLineScroll(6);
    const uint8_t* slot5 = displayHScrollRam + 5 * displayHScrollRamSlotSize;
    const uint8_t* slot6 = displayHScrollRam + 6 * displayHScrollRamSlotSize;
    EXPECT_EQ(slot5[0], 0x01);
    EXPECT_EQ(slot5[3], 0x04);
    EXPECT_EQ(slot6[0], 0xA0);
    EXPECT_EQ(slot6[3], 0xA3);
    EXPECT_EQ(displayVsram[5 * displayVsramSlotSize + 0], 1);
    EXPECT_EQ(displayVsram[5 * displayVsramSlotSize + 79], 80);
    EXPECT_EQ(displayVsram[6 * displayVsramSlotSize + 0], 0x77);
}

TEST_F(VdpStatusTest, CramLatchCopiesTheWholeColourMemoryIntoItsSlot)
{
    for (uint32_t i = 0; i < cramSize; ++i) cram[i] = static_cast<uint8_t>(i ^ 0x0E);
    vdpLatchLineCram(224);
    cram[0] = 0xFF;
    const uint8_t* slot = displayCram + 224 * displayCramSlotSize;
    for (uint32_t i = 0; i < cramSize; ++i) EXPECT_EQ(slot[i], static_cast<uint8_t>(i ^ 0x0E)) << i;
    const uint8_t before = displayCram[displayCramSize - 1];
    vdpLatchLineCram(vdpLineSlots);
    vdpLatchLineScroll(vdpLineSlots);
    EXPECT_EQ(displayCram[displayCramSize - 1], before);
}

}  // namespace

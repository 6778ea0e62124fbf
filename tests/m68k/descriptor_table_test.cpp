// The descriptor table as a whole: its size, the shape of its rows and the number of opcodes
// that get a handler, and the row counts of the data movement, system and control groups.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "m68k/m68k.h"
#include "m68k/op_rows.h"

namespace {

// Checks the opcode descriptors from two sides: as rows, walked group by group, and as the handler
// and cycle tables that the build step expands from them. The fixture rebuilds those tables before
// each test. The totals here are exact, so adding or removing a row, or changing which opcodes a
// row covers, can require new numbers.
constexpr uint32_t tableRows = 1522;
constexpr uint32_t handledOpcodes = 54443;
constexpr uint32_t largestCycleCount = 170;

class DescriptorTableTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test looks at tables whose
    // build failed.
    void SetUp() override { ASSERT_EQ(m68kBuildOpTables(), 1); }
};

// Every row before the end row, in table order.
uint32_t countRows(std::string* emptyGroups)
{
    uint32_t rows = 0;
    for (uint32_t g = 0; g < M68K_OP_DESC_GROUP_COUNT; ++g) {
        const M68kOpRowGroup& group = *M68K_OP_DESC_GROUPS[g];
        // Empty groups are noted by index, and only when the caller passes a string; a null
        // pointer asks for the count alone.
        if (group.count == 0 && emptyGroups != nullptr) {
            emptyGroups->push_back(' ');
            emptyGroups->append(std::to_string(g));
        }
        for (uint32_t i = 0; i < group.count; ++i) {
            // The end row stops the whole walk, not just its group: it is not counted, and neither
            // is any row or empty group after it.
            if (group.rows[i].pattern == m68kEndPattern) return rows;
            ++rows;
        }
    }
    return rows;
}

TEST_F(DescriptorTableTest, RowsHaveTheShapesTheExpansionKnows)
{
    const std::set<uint16_t> modeMasks = {0x0000, 0x8007, 0x800F, 0x80FF, 0x8FFF};
    for (uint32_t g = 0; g < M68K_OP_DESC_GROUP_COUNT; ++g) {
        const M68kOpRowGroup& group = *M68K_OP_DESC_GROUPS[g];
        for (uint32_t i = 0; i < group.count; ++i) {
            const M68kOpDesc& row = group.rows[i];
            // The end row is only a marker, so the shape rules do not apply to it.
            if (row.pattern == m68kEndPattern) continue;
            SCOPED_TRACE(row.pattern);
            EXPECT_NE(row.handler, nullptr);
            EXPECT_TRUE(row.regShift == 0 || row.regShift == 9);
            EXPECT_EQ(modeMasks.count(row.modeMask), 1u);
            EXPECT_LE(row.cycles, largestCycleCount);
        }
    }
    // The end row must stand alone in the last group. Rows placed after it would be missed by
    // countRows, which returns at the first end pattern it meets.
    const M68kOpRowGroup& last = *M68K_OP_DESC_GROUPS[M68K_OP_DESC_GROUP_COUNT - 1];
    ASSERT_EQ(last.count, 1u);
    EXPECT_EQ(last.rows[0].pattern, m68kEndPattern);
}

TEST_F(DescriptorTableTest, DataMovementSystemAndControlGroupsHaveTheirRows)
{
    struct Group {
        // A reference, so the list below points at the real groups and does not copy them.
        const M68kOpRowGroup& group;
        uint32_t rows;
    };
    const Group groups[] = {
        {M68K_ROWS_MOVE, 280},   {M68K_ROWS_MOVEA, 24},    {M68K_ROWS_MOVEQ, 1},   {M68K_ROWS_LEA, 7},
        {M68K_ROWS_PEA, 7},      {M68K_ROWS_EXG, 3},       {M68K_ROWS_SWAP, 1},    {M68K_ROWS_MOVEM, 28},
        {M68K_ROWS_MOVEP, 4},    {M68K_ROWS_ORI_SR, 2},    {M68K_ROWS_ANDI_SR, 2}, {M68K_ROWS_EORI_SR, 2},
        {M68K_ROWS_MOVE_SR, 32}, {M68K_ROWS_RTE, 1},       {M68K_ROWS_STOP, 1},    {M68K_ROWS_TRAP, 1},
        {M68K_ROWS_TRAPV, 1},    {M68K_ROWS_LINEA, 1},     {M68K_ROWS_LINEF, 1},   {M68K_ROWS_CHK, 11},
        {M68K_ROWS_NOP, 1},      {M68K_ROWS_RESET, 1},     {M68K_ROWS_BCC, 28},    {M68K_ROWS_BRA, 2},
        {M68K_ROWS_BSR, 2},      {M68K_ROWS_DBCC, 16},     {M68K_ROWS_SCC, 128},   {M68K_ROWS_JMP, 7},
        {M68K_ROWS_JSR, 7},      {M68K_ROWS_RTS, 1},       {M68K_ROWS_RTR, 1},     {M68K_ROWS_LINK, 1},
        {M68K_ROWS_UNLK, 1},
    };
    for (const Group& g : groups) {
        // An empty group has no first row to read, so its trace shows 0; the count check then
        // reports it without an out-of-range access.
        SCOPED_TRACE(g.group.count ? g.group.rows[0].pattern : 0);
        EXPECT_EQ(g.group.count, g.rows);
    }
}

// Every family has its rows: an empty group is a family whose rows went missing.
TEST_F(DescriptorTableTest, WholeTableHas1522RowsAnd54443HandledOpcodes)
{
    std::string emptyGroups;
    const uint32_t rows = countRows(&emptyGroups);
    EXPECT_TRUE(emptyGroups.empty()) << "empty descriptor groups:" << emptyGroups;
    EXPECT_EQ(rows, tableRows);
    uint32_t handled = 0;
    // The counter is 32 bits wide because a 16-bit one would wrap to 0 before reaching a table
    // size of 65536.
    for (uint32_t op = 0; op < m68kOpTableSize; ++op)
        if (m68kOpTable[op] != &m68kUnknownOpcode) ++handled;
    EXPECT_EQ(handled, handledOpcodes);
    EXPECT_EQ(m68kOpTable[0x4AFC], &m68kUnknownOpcode);  // ILLEGAL
}

// Later rows win: the 16-bit branch rows take displacement 0 from the 8-bit rows.
TEST_F(DescriptorTableTest, WordBranchRowsTakeOverDisplacementZero)
{
    // The loop covers the sixteen values of bits 8 to 11: 0 gives 0x6000 (BRA), 1 gives 0x6100
    // (BSR) and 6 gives 0x6600 (BNE), each with a low byte of 0.
    for (uint32_t code = 0; code < 16; ++code) {
        const uint16_t wordForm = static_cast<uint16_t>(0x6000 | code << 8);
        SCOPED_TRACE(wordForm);
        EXPECT_NE(m68kOpTable[wordForm], m68kOpTable[wordForm | 1]);
        // Low byte 0xFF is an ordinary 8-bit displacement of -1 on the 68000, so it shares the
        // handler of displacement 1; only 0 selects the word form.
        EXPECT_EQ(m68kOpTable[wordForm | 1], m68kOpTable[wordForm | 0xFF]);
        // Expected cycles are 10 for BRA, 20 for BSR and 8 for the fourteen conditional branches.
        EXPECT_EQ(m68kCycleTable[wordForm], code < 2 ? (code == 0 ? 10u : 20u) : 8u);
    }
}

}  // namespace

// 68000 MOVEM and MOVEP. The MOVEM forms are instances of two templates, registers to memory and
// memory to registers, over the size and the addressing mode; their time grows with the number of
// registers moved and is written into the cycle table on every run.
#include "m68k/op_rows.h"
#include "m68k/operands.h"

namespace {

using enum M68kMode;

// Each register moved adds one bus word (.W) or two (.L) to the row's base count.
template <int S>
constexpr uint32_t movemCyclesPerRegister = S == 4 ? 8 : 4;

// Register i of a mask in its usual order: 0-7 D0-D7, 8-15 A0-A7.
inline uint32_t& movemRegister(uint32_t i) { return i < 8 ? m68kD[i] : m68kA[i - 8]; }

// The mask is walked by its set bits, lowest first. The block is nearly always on the stack or
// elsewhere in work RAM: when the 16 registers' worth of bytes at its end (-(Ay)) or start ((Ay)+)
// are plain work RAM (m68kDirectWorkRam) it is stored and loaded there directly, big-endian, in
// the same order and with the same address register steps as through the bus.
inline uint32_t lowestBit(uint32_t mask) { return static_cast<uint32_t>(__builtin_ctz(mask)); }

template <int S>
constexpr uint32_t movemWholeBlock = 16 * S;

template <int S>
inline void storeBigEndian(uint8_t* p, uint32_t value)
{
    if constexpr (S == 4) {
        p[0] = static_cast<uint8_t>(value >> 24);
        p[1] = static_cast<uint8_t>(value >> 16);
        p[2] = static_cast<uint8_t>(value >> 8);
        p[3] = static_cast<uint8_t>(value);
    } else {
        p[0] = static_cast<uint8_t>(value >> 8);
        p[1] = static_cast<uint8_t>(value);
    }
}

template <int S>
inline uint32_t loadBigEndian(const uint8_t* p)
{
    if constexpr (S == 4) {
        return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
               (static_cast<uint32_t>(p[2]) << 8) | p[3];
    } else {
        return static_cast<uint32_t>((p[0] << 8) | p[1]);
    }
}

// Registers to memory. Control modes store D0-D7 then A0-A7 at rising addresses and leave Ay
// alone. -(Ay) reads its mask the other way round (bit 0 = A7 .. bit 15 = D0) and lowers Ay in
// the register file before each store, so an Ay in the list is stored as lowered so far.
template <int S, M68kMode M>
inline void movemToMemory()
{
    uint32_t mask = m68kFetchWord(&m68kPc);
    uint32_t cycles = m68kBaseCycleTable[m68kOpcode];
    if constexpr (M == PreDec) {
        uint32_t& ay = m68kA[m68kRy()];
        if (uint8_t* below = m68kDirectWorkRam(ay - movemWholeBlock<S>, movemWholeBlock<S>)) {
            if (mask != 0) ++m68kBusEvents;
            uint8_t* p = below + movemWholeBlock<S>;  // the byte at Ay
            for (; mask != 0; mask &= mask - 1) {
                ay -= S;
                p -= S;
                storeBigEndian<S>(p, movemRegister(15 - lowestBit(mask)));
                cycles += movemCyclesPerRegister<S>;
            }
        } else {
            for (; mask != 0; mask &= mask - 1) {
                ay -= S;
                m68kWriteSized<S>(ay, movemRegister(15 - lowestBit(mask)));
                cycles += movemCyclesPerRegister<S>;
            }
        }
    } else {
        uint32_t address = m68kEaAddress<M>(m68kRy());
        for (; mask != 0; mask &= mask - 1) {
            m68kWriteSized<S>(address, movemRegister(lowestBit(mask)));
            address += S;
            cycles += movemCyclesPerRegister<S>;
        }
    }
    m68kSetCycles(cycles);
}

// Memory to registers, D0-D7 then A0-A7 from rising addresses; a word is sign-extended into the
// whole register, data registers included. The running address is kept apart from the registers,
// except for (Ay)+, which steps Ay itself: an Ay in its own list is only stepped, not loaded.
template <int S, M68kMode M>
inline void movemToRegisters()
{
    uint32_t mask = m68kFetchWord(&m68kPc);
    uint32_t cycles = m68kBaseCycleTable[m68kOpcode];
    if constexpr (M == PostInc) {
        const uint32_t y = m68kRy();
        const uint32_t ownBit = 8 + y;
        if (const uint8_t* p = m68kDirectWorkRam(m68kA[y], movemWholeBlock<S>)) {
            // No register loaded here is Ay, so Ay takes its whole step at the end.
            const uint8_t* const start = p;
            for (; mask != 0; mask &= mask - 1) {
                const uint32_t i = lowestBit(mask);
                if (i != ownBit) movemRegister(i) = m68kSignExtend<S>(loadBigEndian<S>(p));
                p += S;
                cycles += movemCyclesPerRegister<S>;
            }
            m68kA[y] += static_cast<uint32_t>(p - start);
        } else {
            for (; mask != 0; mask &= mask - 1) {
                const uint32_t i = lowestBit(mask);
                if (i != ownBit) movemRegister(i) = m68kSignExtend<S>(m68kReadSized<S>(m68kA[y]));
                m68kA[y] += S;
                cycles += movemCyclesPerRegister<S>;
            }
        }
    } else {
        uint32_t address = m68kEaAddress<M>(m68kRy());
        for (; mask != 0; mask &= mask - 1) {
            movemRegister(lowestBit(mask)) = m68kSignExtend<S>(m68kReadSized<S>(address));
            address += S;
            cycles += movemCyclesPerRegister<S>;
        }
    }
    m68kSetCycles(cycles);
}

// MOVEP reaches every other byte from d16(Ay): the high-order byte at the lowest address. The
// order of the single-byte accesses is the hardware's, which matters for the peripherals this
// instruction is made for.
inline uint32_t movepAddress() { return m68kA[m68kRy()] + m68kSignExtend<2>(m68kFetchWord(&m68kPc)); }

}  // namespace

// --- handler forms -------------------------------------------------------------------------------

void m68kOpMovemW_List_Ind()      { movemToMemory<2, Ind>(); }
void m68kOpMovemW_List_PreDec()   { movemToMemory<2, PreDec>(); }
void m68kOpMovemW_List_Disp()     { movemToMemory<2, Disp>(); }
void m68kOpMovemW_List_Index()    { movemToMemory<2, Index>(); }
void m68kOpMovemW_List_AbsW()     { movemToMemory<2, AbsW>(); }
void m68kOpMovemW_List_AbsL()     { movemToMemory<2, AbsL>(); }
void m68kOpMovemW_Ind_List()      { movemToRegisters<2, Ind>(); }
void m68kOpMovemW_PostInc_List()  { movemToRegisters<2, PostInc>(); }
void m68kOpMovemW_Disp_List()     { movemToRegisters<2, Disp>(); }
void m68kOpMovemW_Index_List()    { movemToRegisters<2, Index>(); }
void m68kOpMovemW_AbsW_List()     { movemToRegisters<2, AbsW>(); }
void m68kOpMovemW_AbsL_List()     { movemToRegisters<2, AbsL>(); }
void m68kOpMovemW_PcDisp_List()   { movemToRegisters<2, PcDisp>(); }
void m68kOpMovemW_PcIndex_List()  { movemToRegisters<2, PcIndex>(); }
void m68kOpMovemL_List_Ind()      { movemToMemory<4, Ind>(); }
void m68kOpMovemL_List_PreDec()   { movemToMemory<4, PreDec>(); }
void m68kOpMovemL_List_Disp()     { movemToMemory<4, Disp>(); }
void m68kOpMovemL_List_Index()    { movemToMemory<4, Index>(); }
void m68kOpMovemL_List_AbsW()     { movemToMemory<4, AbsW>(); }
void m68kOpMovemL_List_AbsL()     { movemToMemory<4, AbsL>(); }
void m68kOpMovemL_Ind_List()      { movemToRegisters<4, Ind>(); }
void m68kOpMovemL_PostInc_List()  { movemToRegisters<4, PostInc>(); }
void m68kOpMovemL_Disp_List()     { movemToRegisters<4, Disp>(); }
void m68kOpMovemL_Index_List()    { movemToRegisters<4, Index>(); }
void m68kOpMovemL_AbsW_List()     { movemToRegisters<4, AbsW>(); }
void m68kOpMovemL_AbsL_List()     { movemToRegisters<4, AbsL>(); }
void m68kOpMovemL_PcDisp_List()   { movemToRegisters<4, PcDisp>(); }
void m68kOpMovemL_PcIndex_List()  { movemToRegisters<4, PcIndex>(); }

void m68kOpMovepW_Disp_Dn()
{
    const uint32_t a = movepAddress();
    const uint32_t low = m68kReadByte(a + 2);
    const uint32_t high = m68kReadByte(a);
    m68kSetD<2>(m68kRx(), (high << 8) | low);
}

void m68kOpMovepL_Disp_Dn()
{
    const uint32_t a = movepAddress();
    const uint32_t b2 = m68kReadByte(a + 2);
    const uint32_t b0 = m68kReadByte(a);
    const uint32_t b4 = m68kReadByte(a + 4);
    const uint32_t b6 = m68kReadByte(a + 6);
    m68kD[m68kRx()] = (b0 << 24) | (b2 << 16) | (b4 << 8) | b6;
}

void m68kOpMovepW_Dn_Disp()
{
    const uint32_t a = movepAddress();
    const uint32_t value = m68kD[m68kRx()];
    m68kWriteByte(a + 2, value & 0xFF);
    m68kWriteByte(a, (value >> 8) & 0xFF);
}

void m68kOpMovepL_Dn_Disp()
{
    const uint32_t a = movepAddress();
    const uint32_t value = m68kD[m68kRx()];
    m68kWriteByte(a + 6, value & 0xFF);
    m68kWriteByte(a + 4, (value >> 8) & 0xFF);
    m68kWriteByte(a + 2, (value >> 16) & 0xFF);
    m68kWriteByte(a, value >> 24);
}

// --- descriptor rows -----------------------------------------------------------------------------

namespace {

const M68kOpDesc MOVEM_ROWS[] = {
    {m68kOpMovemW_List_Ind,     0x4890, 0, 0x8007,   8},
    {m68kOpMovemW_List_PreDec,  0x48A0, 0, 0x8007,   8},
    {m68kOpMovemW_List_Disp,    0x48A8, 0, 0x8007,  12},
    {m68kOpMovemW_List_Index,   0x48B0, 0, 0x8007,  14},
    {m68kOpMovemW_List_AbsW,    0x48B8, 0, 0x0000,  12},
    {m68kOpMovemW_List_AbsL,    0x48B9, 0, 0x0000,  16},
    {m68kOpMovemW_Ind_List,     0x4C90, 0, 0x8007,  12},
    {m68kOpMovemW_PostInc_List, 0x4C98, 0, 0x8007,  12},
    {m68kOpMovemW_Disp_List,    0x4CA8, 0, 0x8007,  16},
    {m68kOpMovemW_Index_List,   0x4CB0, 0, 0x8007,  18},
    {m68kOpMovemW_AbsW_List,    0x4CB8, 0, 0x0000,  16},
    {m68kOpMovemW_AbsL_List,    0x4CB9, 0, 0x0000,  20},
    {m68kOpMovemW_PcDisp_List,  0x4CBA, 0, 0x0000,  16},
    {m68kOpMovemW_PcIndex_List, 0x4CBB, 0, 0x0000,  18},
    {m68kOpMovemL_List_Ind,     0x48D0, 0, 0x8007,   8},
    {m68kOpMovemL_List_PreDec,  0x48E0, 0, 0x8007,   8},
    {m68kOpMovemL_List_Disp,    0x48E8, 0, 0x8007,  12},
    {m68kOpMovemL_List_Index,   0x48F0, 0, 0x8007,  14},
    {m68kOpMovemL_List_AbsW,    0x48F8, 0, 0x0000,  12},
    {m68kOpMovemL_List_AbsL,    0x48F9, 0, 0x0000,  16},
    {m68kOpMovemL_Ind_List,     0x4CD0, 0, 0x8007,  12},
    {m68kOpMovemL_PostInc_List, 0x4CD8, 0, 0x8007,  12},
    {m68kOpMovemL_Disp_List,    0x4CE8, 0, 0x8007,  16},
    {m68kOpMovemL_Index_List,   0x4CF0, 0, 0x8007,  18},
    {m68kOpMovemL_AbsW_List,    0x4CF8, 0, 0x0000,  16},
    {m68kOpMovemL_AbsL_List,    0x4CF9, 0, 0x0000,  20},
    {m68kOpMovemL_PcDisp_List,  0x4CFA, 0, 0x0000,  16},
    {m68kOpMovemL_PcIndex_List, 0x4CFB, 0, 0x0000,  18},
};

const M68kOpDesc MOVEP_ROWS[] = {
    {m68kOpMovepW_Disp_Dn, 0x0108, 9, 0x8007,  16},
    {m68kOpMovepL_Disp_Dn, 0x0148, 9, 0x8007,  24},
    {m68kOpMovepW_Dn_Disp, 0x0188, 9, 0x8007,  16},
    {m68kOpMovepL_Dn_Disp, 0x01C8, 9, 0x8007,  24},
};

}  // namespace

const M68kOpRowGroup M68K_ROWS_MOVEM = m68kRowGroup(MOVEM_ROWS);
const M68kOpRowGroup M68K_ROWS_MOVEP = m68kRowGroup(MOVEP_ROWS);

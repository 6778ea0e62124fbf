// Every Z80 handler by name. The families are lists of (name parts, operands, T-states) that the
// handler files expand into definitions and this header into declarations, so a family's
// members, their names and their counts are written once.
#pragma once
#include "z80/z80.h"

// --- core: prefixes, default entries, interrupt control ------------------------------------------
void z80PrefixCB();
// The dispatcher counts R for the second opcode byte, fetches it and calls through the ED table.
// It adds no cycles of its own: the handler it reaches sets z80InstrCycles to the cost of the
// whole instruction, prefix included.
void z80PrefixED();
void z80PrefixDD();
void z80PrefixFD();
// Entered with pc on the displacement. The op byte at pc + 1 selects the handler, and pc moves
// past both bytes only after that handler returns, so a handler in these tables must leave pc
// alone. With d at 0x0102, op is read at 0x0103 and execution goes on at 0x0104.
void z80PrefixDDCB();
void z80PrefixFDCB();
// Only the charge is set here, because the run loop and z80PrefixED have already moved pc past
// both bytes.
void z80UndefinedED();
// With the prefix at 0x0100, pc is 0x0102 by the time this runs. It goes back to 0x0101, so the
// opcode there is fetched afresh through the main table and adds its own count to the 4 charged
// here.
void z80UndefinedDD();
void z80UndefinedFD();
void z80UndefinedDDCB();
void z80UndefinedFDCB();
// BIT has its own default because it does not write its operand back: its row costs 20 T-states
// where the shift, RES and SET rows cost 23.
void z80UndefinedDDCBBit();
void z80UndefinedFDCBBit();
void z80OpNop();
// Unlike EI this need not break out of the inner loop: clearing iff1 can only make a pending
// request wait longer, not let one in.
void z80OpDi();
// Needs z80StopRun because the inner loop tests nothing but the budget. Without it a request
// already pending would wait until the budget ran down to the floor.
void z80OpEi();
// The mode is read only when an interrupt is accepted, so changing it does not have to stop the
// run. z80Interrupt tests for 1 and 2 and handles every other value as mode 0.
void z80OpIm_0();
void z80OpIm_1();
void z80OpIm_2();
// The step back here and the step forward in z80Interrupt belong together. For a HALT at 0x0200,
// pc stays 0x0200 while idling and 0x0201 is the return address pushed in modes 1 and 2.
void z80OpHalt();

// --- 8-bit loads: X(destination, source, T-states) -----------------------------------------------
// LD r,r' (the seven LD r,r are the NOP handler), LD r,n, LD r,(HL), LD (HL),r and the rest.
#define Z80_LIST_LD8(X)                                                                          \
    X(B, C, 4) X(B, D, 4) X(B, E, 4) X(B, H, 4) X(B, L, 4) X(B, A, 4)                            \
    X(C, B, 4) X(C, D, 4) X(C, E, 4) X(C, H, 4) X(C, L, 4) X(C, A, 4)                            \
    X(D, B, 4) X(D, C, 4) X(D, E, 4) X(D, H, 4) X(D, L, 4) X(D, A, 4)                            \
    X(E, B, 4) X(E, C, 4) X(E, D, 4) X(E, H, 4) X(E, L, 4) X(E, A, 4)                            \
    X(H, B, 4) X(H, C, 4) X(H, D, 4) X(H, E, 4) X(H, L, 4) X(H, A, 4)                            \
    X(L, B, 4) X(L, C, 4) X(L, D, 4) X(L, E, 4) X(L, H, 4) X(L, A, 4)                            \
    X(A, B, 4) X(A, C, 4) X(A, D, 4) X(A, E, 4) X(A, H, 4) X(A, L, 4)                            \
    X(B, n, 7) X(C, n, 7) X(D, n, 7) X(E, n, 7) X(H, n, 7) X(L, n, 7) X(A, n, 7)                 \
    X(B, mHL, 7) X(C, mHL, 7) X(D, mHL, 7) X(E, mHL, 7) X(H, mHL, 7) X(L, mHL, 7) X(A, mHL, 7)   \
    X(mHL, B, 7) X(mHL, C, 7) X(mHL, D, 7) X(mHL, E, 7) X(mHL, H, 7) X(mHL, L, 7) X(mHL, A, 7)   \
    X(mHL, n, 10)                                                                                \
    X(A, mBC, 7) X(A, mDE, 7) X(mBC, A, 7) X(mDE, A, 7)                                          \
    X(A, mnn, 13) X(mnn, A, 13)

// The index forms, in IX and IY: LD r,(IX+d), LD (IX+d),r, LD (IX+d),n and the half registers.
#define Z80_LIST_LD8_INDEX(X, XY, XH, XL)                                                        \
    X(B, m##XY##d, 19) X(C, m##XY##d, 19) X(D, m##XY##d, 19) X(E, m##XY##d, 19)                  \
    X(H, m##XY##d, 19) X(L, m##XY##d, 19) X(A, m##XY##d, 19)                                     \
    X(m##XY##d, B, 19) X(m##XY##d, C, 19) X(m##XY##d, D, 19) X(m##XY##d, E, 19)                  \
    X(m##XY##d, H, 19) X(m##XY##d, L, 19) X(m##XY##d, A, 19)                                     \
    X(m##XY##d, n, 19)                                                                           \
    X(XH, n, 9) X(XL, n, 9)                                                                      \
    X(B, XH, 9) X(B, XL, 9) X(C, XH, 9) X(C, XL, 9) X(D, XH, 9) X(D, XL, 9)                      \
    X(E, XH, 9) X(E, XL, 9) X(A, XH, 9) X(A, XL, 9)                                              \
    X(XH, B, 9) X(XH, C, 9) X(XH, D, 9) X(XH, E, 9) X(XH, A, 9)                                  \
    X(XL, B, 9) X(XL, C, 9) X(XL, D, 9) X(XL, E, 9) X(XL, A, 9)                                  \
    X(XH, XH, 9) X(XH, XL, 9) X(XL, XH, 9) X(XL, XL, 9)

// --- 16-bit loads and the stack: X(register, T-states) -------------------------------------------
#define Z80_LIST_LD16_IMM(X) X(BC, 10) X(DE, 10) X(HL, 10) X(SP, 10) X(IX, 14) X(IY, 14)
// LD rr,(nn) and LD (nn),rr: HL in the main table (its ED copies reuse these), the others in ED.
#define Z80_LIST_LD16_MEM(X) X(HL, 16) X(BC, 20) X(DE, 20) X(SP, 20) X(IX, 20) X(IY, 20)
// Each count is the total for the instruction, so the IX and IY forms carry the 4 extra T-states
// of their prefix. z80Push lowers SP first and wraps it: from 0x0000 the word goes to 0xFFFE, low
// byte at the lower address.
#define Z80_LIST_PUSH(X) X(BC, 11) X(DE, 11) X(HL, 11) X(AF, 11) X(IX, 15) X(IY, 15)
// z80PopOp replaces the whole slot, so POP AF loads all eight bits of F from the stack, whatever
// the flag tables would have produced.
#define Z80_LIST_POP(X) X(BC, 10) X(DE, 10) X(HL, 10) X(AF, 10) X(IX, 14) X(IY, 14)
// z80ExSp reads the stack word before it stores the register over it, and SP does not move.
#define Z80_LIST_EX_SP(X) X(HL, 19) X(IX, 23) X(IY, 23)
#define Z80_LIST_LD_SP(X) X(HL, 6) X(IX, 10) X(IY, 10)
// Despite the parentheses in the mnemonic no memory is read: z80JpReg copies the register itself
// into pc.
#define Z80_LIST_JP_REG(X) X(HL, 4) X(IX, 8) X(IY, 8)

// --- 8-bit arithmetic and logic: X(name, operation, operand, T-states) ---------------------------
#define Z80_ALU_ROW(X, src, cycles)                                                              \
    X(Add_A, Add, src, cycles) X(Adc_A, Adc, src, cycles) X(Sub, Sub, src, cycles)               \
    X(Sbc_A, Sbc, src, cycles) X(And, And, src, cycles) X(Xor, Xor, src, cycles)                 \
    X(Or, Or, src, cycles) X(Cp, Cp, src, cycles)
// Nine operands times the eight operations of a row give 72 handlers. The name and the operation
// are separate arguments because they can differ: Add_A goes into the function name while Add is
// the Z80Alu member.
#define Z80_LIST_ALU(X)                                                                          \
    Z80_ALU_ROW(X, B, 4) Z80_ALU_ROW(X, C, 4) Z80_ALU_ROW(X, D, 4) Z80_ALU_ROW(X, E, 4)          \
    Z80_ALU_ROW(X, H, 4) Z80_ALU_ROW(X, L, 4) Z80_ALU_ROW(X, mHL, 7) Z80_ALU_ROW(X, A, 4)        \
    Z80_ALU_ROW(X, n, 7)
// XY is pasted into the operand name, so IX gives mIXd, while XH and XL are passed whole. All
// three arguments must name the same index register.
#define Z80_LIST_ALU_INDEX(X, XY, XH, XL)                                                        \
    Z80_ALU_ROW(X, XH, 9) Z80_ALU_ROW(X, XL, 9) Z80_ALU_ROW(X, m##XY##d, 19)

// --- increments and decrements: X(operand, T-states) ---------------------------------------------
#define Z80_LIST_INC8(X) X(B, 4) X(C, 4) X(D, 4) X(E, 4) X(H, 4) X(L, 4) X(A, 4) X(mHL, 11)
// The memory form reads and writes back one address. Z80Operand8 takes the displacement from the
// stream once, when it is constructed; fetching it again for the write would use up a byte of the
// next instruction.
#define Z80_LIST_INC8_INDEX(X, XY, XH, XL) X(XH, 9) X(XL, 9) X(m##XY##d, 23)
// z80Inc16 and z80Dec16 leave F untouched and wrap at 16 bits, so 0xFFFF goes to 0x0000 without
// setting Z.
#define Z80_LIST_INC16(X) X(BC, 6) X(DE, 6) X(HL, 6) X(SP, 6) X(IX, 10) X(IY, 10)

// --- 16-bit arithmetic: X(destination, source, T-states) and X(source) ---------------------------
#define Z80_LIST_ADD16(X)                                                                        \
    X(HL, BC, 11) X(HL, DE, 11) X(HL, HL, 11) X(HL, SP, 11)                                      \
    X(IX, BC, 15) X(IX, DE, 15) X(IX, IX, 15) X(IX, SP, 15)                                      \
    X(IY, BC, 15) X(IY, DE, 15) X(IY, IY, 15) X(IY, SP, 15)
// There is no T-state argument because each of these costs z80Adc16Cycles. HL may be its own
// source, as both operands are copied before HL is written: SBC HL,HL with C set gives 0xFFFF, and
// with C clear gives 0.
#define Z80_LIST_ADC16(X) X(BC) X(DE) X(HL) X(SP)

// --- CB-table families: X(name, operation, operand, T-states) ------------------------------------
#define Z80_SHIFT_ROW(X, src, cycles)                                                            \
    X(Rlc, Rlc, src, cycles) X(Rrc, Rrc, src, cycles) X(Rl, Rl, src, cycles)                     \
    X(Rr, Rr, src, cycles) X(Sla, Sla, src, cycles) X(Sra, Sra, src, cycles)                     \
    X(Sll, Sll, src, cycles) X(Srl, Srl, src, cycles)
// Sll differs from Sla in shifting a 1 into bit 0: 0x80 becomes 0x01 under Sll but 0x00, with Z
// set, under Sla. C is set in both cases.
#define Z80_LIST_SHIFT(X)                                                                        \
    Z80_SHIFT_ROW(X, B, 8) Z80_SHIFT_ROW(X, C, 8) Z80_SHIFT_ROW(X, D, 8) Z80_SHIFT_ROW(X, E, 8)  \
    Z80_SHIFT_ROW(X, H, 8) Z80_SHIFT_ROW(X, L, 8) Z80_SHIFT_ROW(X, mHL, 15) Z80_SHIFT_ROW(X, A, 8)
// DD CB / FD CB: (IX+d) by the displacement at pc, or the half register. X(name, op, operand,
// operand kind, T-states).
#define Z80_SHIFT_ROW_CB_INDEX(X, name, kind, cycles)                                            \
    X(Rlc, Rlc, name, kind, cycles) X(Rrc, Rrc, name, kind, cycles) X(Rl, Rl, name, kind, cycles) \
    X(Rr, Rr, name, kind, cycles) X(Sla, Sla, name, kind, cycles) X(Sra, Sra, name, kind, cycles) \
    X(Sll, Sll, name, kind, cycles) X(Srl, Srl, name, kind, cycles)
// The function name uses mIXd but the operand kind is cbIXd, which peeks at the displacement.
// Passing mIXd as the kind would move pc by one, and with the 2 added by runIndexCb the next
// instruction would start a byte late.
#define Z80_LIST_SHIFT_CB_INDEX(X, XY, XH, XL)                                                   \
    Z80_SHIFT_ROW_CB_INDEX(X, m##XY##d, cb##XY##d, 23)                                           \
    Z80_SHIFT_ROW_CB_INDEX(X, XH, XH, 9) Z80_SHIFT_ROW_CB_INDEX(X, XL, XL, 9)

// BIT, RES, SET: X(name, bit, operand, T-states).
#define Z80_BITS_ROW(X, name, src, cycles)                                                       \
    X(name, 0, src, cycles) X(name, 1, src, cycles) X(name, 2, src, cycles) X(name, 3, src, cycles) \
    X(name, 4, src, cycles) X(name, 5, src, cycles) X(name, 6, src, cycles) X(name, 7, src, cycles)
// Eight operands times eight bits make 64 handlers for each name. Only the (HL) row takes
// memCycles.
#define Z80_BITS_OF_REGS(X, name, regCycles, memCycles)                                          \
    Z80_BITS_ROW(X, name, B, regCycles) Z80_BITS_ROW(X, name, C, regCycles)                      \
    Z80_BITS_ROW(X, name, D, regCycles) Z80_BITS_ROW(X, name, E, regCycles)                      \
    Z80_BITS_ROW(X, name, H, regCycles) Z80_BITS_ROW(X, name, L, regCycles)                      \
    Z80_BITS_ROW(X, name, mHL, memCycles) Z80_BITS_ROW(X, name, A, regCycles)
// BIT on (HL) costs 12 rather than the 15 of RES and SET because it reads the byte without storing
// it.
#define Z80_LIST_BIT(X) Z80_BITS_OF_REGS(X, Bit, 8, 12)
// z80ResOp and z80SetOp do not touch F. Clearing bit 3 of 0xFF stores 0xF7 and leaves the flags as
// they were.
#define Z80_LIST_RES(X) Z80_BITS_OF_REGS(X, Res, 8, 15)
#define Z80_LIST_SET(X) Z80_BITS_OF_REGS(X, Set, 8, 15)
// DD CB / FD CB: X(name, bit, operand, operand kind, T-states).
#define Z80_BITS_ROW_CB_INDEX(X, name, src, kind, cycles)                                        \
    X(name, 0, src, kind, cycles) X(name, 1, src, kind, cycles) X(name, 2, src, kind, cycles)    \
    X(name, 3, src, kind, cycles) X(name, 4, src, kind, cycles) X(name, 5, src, kind, cycles)    \
    X(name, 6, src, kind, cycles) X(name, 7, src, kind, cycles)
#define Z80_BITS_CB_INDEX(X, name, XY, XH, XL, memCycles)                                        \
    Z80_BITS_ROW_CB_INDEX(X, name, m##XY##d, cb##XY##d, memCycles)                               \
    Z80_BITS_ROW_CB_INDEX(X, name, XH, XH, 13) Z80_BITS_ROW_CB_INDEX(X, name, XL, XL, 13)
// The 20 here is also undefinedIndexCbBitCycles in core.cpp; the two must stay equal for undefined
// forms to take as long as the documented ones.
#define Z80_LIST_BIT_CB_INDEX(X, XY, XH, XL) Z80_BITS_CB_INDEX(X, Bit, XY, XH, XL, 20)
#define Z80_LIST_RES_CB_INDEX(X, XY, XH, XL) Z80_BITS_CB_INDEX(X, Res, XY, XH, XL, 23)
#define Z80_LIST_SET_CB_INDEX(X, XY, XH, XL) Z80_BITS_CB_INDEX(X, Set, XY, XH, XL, 23)

// --- jumps, calls, returns: X(condition) and X(restart address) ----------------------------------
#define Z80_LIST_COND(X) X(NZ) X(Z) X(NC) X(C) X(PO) X(PE) X(P) X(M)
// JR has only the four Z and C conditions; the parity and sign conditions exist just for JP, CALL
// and RET.
#define Z80_LIST_JR_COND(X) X(NZ) X(Z) X(NC) X(C)
// The addresses are bare hex digits, to be pasted into names such as z80OpRst_08. Used directly as
// a number, 08 is an invalid octal literal and 10 means ten, so code that needs the value has to
// paste 0x in front.
#define Z80_LIST_RST(X) X(00) X(08) X(10) X(18) X(20) X(28) X(30) X(38)
// IN r,(C) and OUT (C),r.
#define Z80_LIST_IO_REG(X) X(B) X(C) X(D) X(E) X(H) X(L) X(A)

// --- declarations --------------------------------------------------------------------------------
#define Z80_DECLARE_LD8(dst, src, cycles) void z80OpLd_##dst##_##src();
// X(B, C, 4) becomes z80OpLd_B_C; the count is dropped, since only a definition needs it. No
// (HL),(HL) pair is listed because that opcode slot is HALT.
Z80_LIST_LD8(Z80_DECLARE_LD8)
Z80_LIST_LD8_INDEX(Z80_DECLARE_LD8, IX, IXH, IXL)
Z80_LIST_LD8_INDEX(Z80_DECLARE_LD8, IY, IYH, IYL)

#define Z80_DECLARE_LD16(r, cycles)                                                              \
    void z80OpLd_##r##_nn();
Z80_LIST_LD16_IMM(Z80_DECLARE_LD16)
#define Z80_DECLARE_LD16_MEM(r, cycles)                                                          \
    void z80OpLd_##r##_mnn();                                                                    \
    void z80OpLd_mnn_##r();
Z80_LIST_LD16_MEM(Z80_DECLARE_LD16_MEM)
#define Z80_DECLARE_PUSH(r, cycles) void z80OpPush_##r();
Z80_LIST_PUSH(Z80_DECLARE_PUSH)
#define Z80_DECLARE_POP(r, cycles) void z80OpPop_##r();
Z80_LIST_POP(Z80_DECLARE_POP)
#define Z80_DECLARE_EX_SP(r, cycles) void z80OpEx_mSP_##r();
Z80_LIST_EX_SP(Z80_DECLARE_EX_SP)
#define Z80_DECLARE_LD_SP(r, cycles) void z80OpLd_SP_##r();
Z80_LIST_LD_SP(Z80_DECLARE_LD_SP)
#define Z80_DECLARE_JP_REG(r, cycles) void z80OpJp_m##r();
Z80_LIST_JP_REG(Z80_DECLARE_JP_REG)

void z80OpLd_A_I();
// z80Regs.r is a plain running count: the run loop and the prefix fetches add to it without a
// mask, so its slot can exceed the eight bits of the R register.
void z80OpLd_A_R();
void z80OpLd_I_A();
void z80OpLd_R_A();
void z80OpEx_DE_HL();
void z80OpEx_AF_AF2();
void z80OpExx();
void z80OpLdi();
void z80OpLdd();
// One call handles one byte, and z80BlockEnd moves pc back over the two opcode bytes while more
// remain. Copying three bytes costs 21 + 21 + 16 = 58 T-states.
void z80OpLdir();
void z80OpLddr();

// The operation is ignored because the name already tells the handlers apart: Add_A with mHL gives
// z80OpAdd_A_mHL, and Sub gives z80OpSub_mHL.
#define Z80_DECLARE_ALU(name, op, src, cycles) void z80Op##name##_##src();
Z80_LIST_ALU(Z80_DECLARE_ALU)
Z80_LIST_ALU_INDEX(Z80_DECLARE_ALU, IX, IXH, IXL)
Z80_LIST_ALU_INDEX(Z80_DECLARE_ALU, IY, IYH, IYL)

#define Z80_DECLARE_INC8(o, cycles)                                                              \
    void z80OpInc_##o();                                                                         \
    void z80OpDec_##o();
Z80_LIST_INC8(Z80_DECLARE_INC8)
Z80_LIST_INC8_INDEX(Z80_DECLARE_INC8, IX, IXH, IXL)
Z80_LIST_INC8_INDEX(Z80_DECLARE_INC8, IY, IYH, IYL)
Z80_LIST_INC16(Z80_DECLARE_INC8)

#define Z80_DECLARE_ADD16(dst, src, cycles) void z80OpAdd_##dst##_##src();
Z80_LIST_ADD16(Z80_DECLARE_ADD16)
#define Z80_DECLARE_ADC16(src)                                                                   \
    void z80OpAdc_HL_##src();                                                                    \
    void z80OpSbc_HL_##src();
Z80_LIST_ADC16(Z80_DECLARE_ADC16)

void z80OpDaa();
void z80OpCpl();
// NEG is 0 - A. For A = 0x80 the result is 0x80 again, and z80ArithmeticFlags.sub[0][0][0x80] has
// S, P/V, N and C set.
void z80OpNeg();
void z80OpCcf();
void z80OpScf();
// The accumulator rotates are not the CB forms under another name: RLCA keeps S, Z and P/V,
// whereas z80ShiftValue rebuilds them from the result.
void z80OpRlca();
void z80OpRrca();
void z80OpRla();
void z80OpRra();
void z80OpRld();
void z80OpRrd();
void z80OpCpi();
void z80OpCpd();
// CPIR and CPDR can finish in two ways, when BC reaches zero or when a byte equal to A is found.
void z80OpCpir();
void z80OpCpdr();

// The underscore matters: z80OpRlc_A is the CB instruction, z80OpRlca the one-byte rotate.
#define Z80_DECLARE_SHIFT(name, op, src, cycles) void z80Op##name##_##src();
Z80_LIST_SHIFT(Z80_DECLARE_SHIFT)
#define Z80_DECLARE_SHIFT_CB_INDEX(name, op, src, kind, cycles) void z80Op##name##_##src();
Z80_LIST_SHIFT_CB_INDEX(Z80_DECLARE_SHIFT_CB_INDEX, IX, IXH, IXL)
Z80_LIST_SHIFT_CB_INDEX(Z80_DECLARE_SHIFT_CB_INDEX, IY, IYH, IYL)

#define Z80_DECLARE_BITS(name, bit, src, cycles) void z80Op##name##_##bit##_##src();
Z80_LIST_BIT(Z80_DECLARE_BITS)
Z80_LIST_RES(Z80_DECLARE_BITS)
Z80_LIST_SET(Z80_DECLARE_BITS)
#define Z80_DECLARE_BITS_CB_INDEX(name, bit, src, kind, cycles) void z80Op##name##_##bit##_##src();
Z80_LIST_BIT_CB_INDEX(Z80_DECLARE_BITS_CB_INDEX, IX, IXH, IXL)
Z80_LIST_RES_CB_INDEX(Z80_DECLARE_BITS_CB_INDEX, IX, IXH, IXL)
Z80_LIST_SET_CB_INDEX(Z80_DECLARE_BITS_CB_INDEX, IX, IXH, IXL)
Z80_LIST_BIT_CB_INDEX(Z80_DECLARE_BITS_CB_INDEX, IY, IYH, IYL)
Z80_LIST_RES_CB_INDEX(Z80_DECLARE_BITS_CB_INDEX, IY, IYH, IYL)
Z80_LIST_SET_CB_INDEX(Z80_DECLARE_BITS_CB_INDEX, IY, IYH, IYL)

void z80OpJp();
// The displacement counts from the address after the instruction. For a JR at 0x0100 the byte 0xFE
// sign-extends to -2, and 0x0102 - 2 leads back to the JR itself.
void z80OpJr();
// B is decremented before it is tested, so a loop entered with B = 0 runs 256 times.
void z80OpDjnz();
// The return address is that of the next instruction, so the two target bytes have to be consumed
// before pc is pushed.
void z80OpCall();
void z80OpRet();
void z80OpReti();
// RETN restores iff1 from iff2 and so, like EI, can make a pending request acceptable; that is why
// the run loop counts it among the instructions that stop the run.
void z80OpRetn();
// A condition that fails still has to step over the two address bytes of JP and CALL, or they
// would be run as opcodes.
#define Z80_DECLARE_COND(cc)                                                                     \
    void z80OpJp_##cc();                                                                         \
    void z80OpCall_##cc();                                                                       \
    void z80OpRet_##cc();
// C in this list is the carry condition, not the register: z80OpRet_C returns when carry is set.
Z80_LIST_COND(Z80_DECLARE_COND)
#define Z80_DECLARE_JR_COND(cc) void z80OpJr_##cc();
Z80_LIST_JR_COND(Z80_DECLARE_JR_COND)
#define Z80_DECLARE_RST(p) void z80OpRst_##p();
Z80_LIST_RST(Z80_DECLARE_RST)

void z80OpIn_A_mn();
void z80OpOut_mn_A();
// IN r,(C) sets flags from the byte read and IN A,(n) does not, so z80OpIn_A_mC cannot stand in
// for z80OpIn_A_mn.
#define Z80_DECLARE_IO_REG(r)                                                                    \
    void z80OpIn_##r##_mC();                                                                     \
    void z80OpOut_mC_##r();
Z80_LIST_IO_REG(Z80_DECLARE_IO_REG)
void z80OpIni();
void z80OpInd();
// The input and output repeats count in B alone, and B = 0 means 256 bytes: 255 * 21 + 16 = 5371
// T-states.
void z80OpInir();
void z80OpIndr();
void z80OpOuti();
void z80OpOutd();
void z80OpOtir();
void z80OpOtdr();

// The 8-bit index-register forms of the DD and FD tables ((IX+d), (IY+d) and the half registers)
// and the DD CB / FD CB tables' rotates, shifts and bit instructions. The DD CB and FD CB handlers
// read the displacement at pc and leave pc to their dispatcher. The 16-bit IX and IY forms are
// members of the families in ops_load.cpp, ops_alu.cpp and ops_jump.cpp.
#include "z80/handlers.h"
#include "z80/ops.h"

#define Z80_DEFINE_LD8(dst, src, cycles)                                                         \
    void z80OpLd_##dst##_##src() { z80Ld8<Z80Op8::dst, Z80Op8::src, cycles>(); }
Z80_LIST_LD8_INDEX(Z80_DEFINE_LD8, IX, IXH, IXL)
Z80_LIST_LD8_INDEX(Z80_DEFINE_LD8, IY, IYH, IYL)

#define Z80_DEFINE_ALU(name, op, src, cycles)                                                    \
    void z80Op##name##_##src() { z80AluOp<Z80Alu::op, Z80Op8::src, cycles>(); }
Z80_LIST_ALU_INDEX(Z80_DEFINE_ALU, IX, IXH, IXL)
Z80_LIST_ALU_INDEX(Z80_DEFINE_ALU, IY, IYH, IYL)

#define Z80_DEFINE_INC8(o, cycles)                                                               \
    void z80OpInc_##o() { z80Inc8<Z80Op8::o, cycles>(); }                                        \
    void z80OpDec_##o() { z80Dec8<Z80Op8::o, cycles>(); }
Z80_LIST_INC8_INDEX(Z80_DEFINE_INC8, IX, IXH, IXL)
Z80_LIST_INC8_INDEX(Z80_DEFINE_INC8, IY, IYH, IYL)

#define Z80_DEFINE_SHIFT_CB_INDEX(name, op, src, kind, cycles)                                   \
    void z80Op##name##_##src() { z80ShiftOp<Z80Shift::op, Z80Op8::kind, cycles>(); }
Z80_LIST_SHIFT_CB_INDEX(Z80_DEFINE_SHIFT_CB_INDEX, IX, IXH, IXL)
Z80_LIST_SHIFT_CB_INDEX(Z80_DEFINE_SHIFT_CB_INDEX, IY, IYH, IYL)

#define Z80_DEFINE_BITS_CB_INDEX(name, bit, src, kind, cycles)                                   \
    void z80Op##name##_##bit##_##src() { z80##name##Op<bit, Z80Op8::kind, cycles>(); }
Z80_LIST_BIT_CB_INDEX(Z80_DEFINE_BITS_CB_INDEX, IX, IXH, IXL)
Z80_LIST_RES_CB_INDEX(Z80_DEFINE_BITS_CB_INDEX, IX, IXH, IXL)
Z80_LIST_SET_CB_INDEX(Z80_DEFINE_BITS_CB_INDEX, IX, IXH, IXL)
Z80_LIST_BIT_CB_INDEX(Z80_DEFINE_BITS_CB_INDEX, IY, IYH, IYL)
Z80_LIST_RES_CB_INDEX(Z80_DEFINE_BITS_CB_INDEX, IY, IYH, IYL)
Z80_LIST_SET_CB_INDEX(Z80_DEFINE_BITS_CB_INDEX, IY, IYH, IYL)

// 68000 bit instructions and TAS.
#include "m68k/op_rows.h"

// Descriptor rows: not built yet; these opcodes run as unknown.
const M68kOpRowGroup M68K_ROWS_BTST = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_BCHG = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_BCLR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_BSET = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_TAS = {nullptr, 0};

// 68000 BCD arithmetic.
#include "m68k/op_rows.h"

// Descriptor rows: not built yet; these opcodes run as unknown.
const M68kOpRowGroup M68K_ROWS_ABCD = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_SBCD = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_NBCD = {nullptr, 0};

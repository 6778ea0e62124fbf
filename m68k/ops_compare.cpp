// 68000 compare, test, clear, negate and extend.
#include "m68k/op_rows.h"

// Descriptor rows: not built yet; these opcodes run as unknown.
const M68kOpRowGroup M68K_ROWS_CMP = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_CMPA = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_CMPI = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_CMPM = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_TST = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_CLR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_NEG = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_NEGX = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_EXT = {nullptr, 0};

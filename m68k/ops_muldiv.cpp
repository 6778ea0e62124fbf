// 68000 multiply and divide.
#include "m68k/op_rows.h"

// Descriptor rows: not built yet; these opcodes run as unknown.
const M68kOpRowGroup M68K_ROWS_MULU = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_MULS = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_DIVU = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_DIVS = {nullptr, 0};

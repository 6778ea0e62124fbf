// 68000 MOVEM and MOVEP.
#include "m68k/op_rows.h"

// Descriptor rows: not built yet; these opcodes run as unknown.
const M68kOpRowGroup M68K_ROWS_MOVEM = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_MOVEP = {nullptr, 0};

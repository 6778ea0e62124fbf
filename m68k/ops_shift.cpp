// 68000 shifts and rotates.
#include "m68k/op_rows.h"

// Descriptor rows: not built yet; these opcodes run as unknown.
const M68kOpRowGroup M68K_ROWS_ASL = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_ASR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_LSL = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_LSR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_ROL = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_ROR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_ROXL = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_ROXR = {nullptr, 0};

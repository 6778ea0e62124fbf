// 68000 add and subtract.
#include "m68k/op_rows.h"

// Descriptor rows: not built yet; these opcodes run as unknown.
const M68kOpRowGroup M68K_ROWS_ADD = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_ADDA = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_ADDI = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_ADDQ = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_ADDX = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_SUB = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_SUBA = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_SUBI = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_SUBQ = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_SUBX = {nullptr, 0};

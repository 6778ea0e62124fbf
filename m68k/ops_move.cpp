// 68000 MOVE, MOVEA, MOVEQ, LEA, PEA, EXG and SWAP.
#include "m68k/op_rows.h"

// Descriptor rows: not built yet; these opcodes run as unknown.
const M68kOpRowGroup M68K_ROWS_MOVE = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_MOVEA = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_MOVEQ = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_LEA = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_PEA = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_EXG = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_SWAP = {nullptr, 0};

// 68000 program control: branches, DBcc, Scc, jumps, calls, returns, LINK, UNLK.
#include "m68k/op_rows.h"

// Descriptor rows: not built yet; these opcodes run as unknown.
const M68kOpRowGroup M68K_ROWS_BCC = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_BRA = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_BSR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_DBCC = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_SCC = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_JMP = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_JSR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_RTS = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_RTR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_LINK = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_UNLK = {nullptr, 0};

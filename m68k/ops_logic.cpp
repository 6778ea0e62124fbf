// 68000 logical instructions.
#include "m68k/op_rows.h"

// Descriptor rows: not built yet; these opcodes run as unknown.
const M68kOpRowGroup M68K_ROWS_AND = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_ANDI = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_OR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_ORI = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_EOR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_EORI = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_NOT = {nullptr, 0};

// 68000 status register, system and trap instructions.
#include "m68k/op_rows.h"

// Descriptor rows: not built yet; these opcodes run as unknown.
const M68kOpRowGroup M68K_ROWS_ANDI_SR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_EORI_SR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_ORI_SR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_MOVE_SR = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_RTE = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_STOP = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_TRAP = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_TRAPV = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_LINEA = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_LINEF = {nullptr, 0};
const M68kOpRowGroup M68K_ROWS_CHK = {nullptr, 0};

// NOP and RESET: the bus reset line reaches no device of the console, so both only cost time.
void doNothing() {}

namespace {
const M68kOpDesc NOP_ROWS[] = {{doNothing, 0x4E71, 0, 0, 4}};
const M68kOpDesc RESET_ROWS[] = {{doNothing, 0x4E70, 0, 0, 132}};
}  // namespace
const M68kOpRowGroup M68K_ROWS_NOP = m68kRowGroup(NOP_ROWS);
const M68kOpRowGroup M68K_ROWS_RESET = m68kRowGroup(RESET_ROWS);

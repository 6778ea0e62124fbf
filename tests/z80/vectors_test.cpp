// The Z80 single-instruction vectors (testdata/z80/OP.json.gz, 1604 files of 100 tests) on a flat
// 64 KB memory. Each test runs one instruction through z80Run and compares every register field
// the vector lists, the whole 64 KB and the T-states. Where the core departs from the real chip
// by design, Z80_DEPARTURES, the one table of such rules, says what is skipped, masked or
// expected instead, and names the rule; everything else is compared exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/support/support.h"
#include "z80/z80.h"

namespace {

using json = nlohmann::json;

// The instruction a file holds: its table and the opcode byte in it ("dd_cb____46": DD CB, 46).
struct OpName {
    std::string table;  // "", "cb", "ed", "dd", "fd", "ddcb", "fdcb"
    uint32_t op = 0;
    bool is(const char* t, uint32_t o) const { return table == t && op == o; }
};

// The opcode is the hex text after the last underscore, or the whole name when there is none,
// which leaves the table empty for the main table. A name whose opcode part does not start with
// hex digits makes std::stoul throw.
OpName parseOpName(const std::string& file)
{
    OpName n;
    const size_t last = file.find_last_of('_');
    n.op = static_cast<uint32_t>(std::stoul(last == std::string::npos ? file : file.substr(last + 1), nullptr, 16));
    // The DD CB and FD CB names must be tested before the two-letter case. Otherwise "dd_cb____46"
    // would come out as table "dd", opcode 46, and be matched against the wrong departure rows.
    if (file.rfind("dd_cb", 0) == 0) n.table = "ddcb";
    else if (file.rfind("fd_cb", 0) == 0) n.table = "fdcb";
    else if (last != std::string::npos) n.table = file.substr(0, 2);
    return n;
}

bool isIndexTable(const OpName& n) { return n.table == "dd" || n.table == "fd"; }
bool isIndexCbTable(const OpName& n) { return n.table == "ddcb" || n.table == "fdcb"; }

// The DD / FD opcodes that have an index form; a prefix before any other opcode is ignored and
// that opcode runs as an instruction of its own.
bool hasIndexForm(uint32_t op)
{
    // An opcode missing from this set is treated as sitting behind an ignored prefix. That changes
    // three things at once: the expected R gets one more fetch, runOneInstruction takes a second
    // step, and the main-table rows such as HALT apply to it.
    static const std::set<uint32_t> forms = {
        0x09, 0x19, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x34, 0x35,
        0x36, 0x39, 0x44, 0x45, 0x46, 0x4C, 0x4D, 0x4E, 0x54, 0x55, 0x56, 0x5C, 0x5D, 0x5E, 0x60, 0x61,
        0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71,
        0x72, 0x73, 0x74, 0x75, 0x77, 0x7C, 0x7D, 0x7E, 0x84, 0x85, 0x86, 0x8C, 0x8D, 0x8E, 0x94, 0x95,
        0x96, 0x9C, 0x9D, 0x9E, 0xA4, 0xA5, 0xA6, 0xAC, 0xAD, 0xAE, 0xB4, 0xB5, 0xB6, 0xBC, 0xBD, 0xBE,
        0xCB, 0xE1, 0xE3, 0xE5, 0xE9, 0xF9,
    };
    return forms.count(op) != 0;
}

bool isIgnoredPrefix(const OpName& n) { return isIndexTable(n) && !hasIndexForm(n.op); }

// The main-table opcode op, alone or behind an ignored prefix.
bool runsMainOp(const OpName& n, uint32_t op) { return n.op == op && (n.table.empty() || isIgnoredPrefix(n)); }

// The half-register forms of the DD / FD tables (IXH, IXL, IYH, IYL as operands).
bool isHalfRegisterForm(const OpName& n)
{
    if (!isIndexTable(n) || !hasIndexForm(n.op)) return false;
    const uint32_t op = n.op;
    // INC, DEC and LD with an immediate byte, for the high half (24, 25, 26) and the low half (2C,
    // 2D, 2E).
    if (op == 0x24 || op == 0x25 || op == 0x26 || op == 0x2C || op == 0x2D || op == 0x2E) return true;
    // The opcode is split into its top two bits, the middle three and the low three. For 65 this
    // gives x = 1, y = 4, z = 5.
    const uint32_t x = op >> 6, y = (op >> 3) & 7, z = op & 7;
    // The register loads count when either operand is code 4 or 5, but not when the other is code
    // 6, the memory operand: there H and L stay the plain registers. So 65 is a half-register form
    // and 66 (y = 4, z = 6) is not.
    if (x == 1) return y != 6 && z != 6 && (y == 4 || y == 5 || z == 4 || z == 5);
    // In the arithmetic and logic block only the low three bits name the source register: 84 and
    // 85 count, 86 reads memory.
    if (x == 2) return z == 4 || z == 5;
    return false;
}

// The vectors list the main registers as single bytes, while the core holds them as pairs: 12 and
// 34 become 1234.
uint32_t pairOf(const json& s, const char* high, const char* low)
{
    return (s[high].get<uint32_t>() << 8) | s[low].get<uint32_t>();
}

// In a port entry the second element is the value and the third the direction, "r" for a read. A
// test without a "ports" list did no port traffic, so it counts as having read nothing.
bool readsNonZeroPort(const json& test)
{
    if (!test.contains("ports")) return false;
    for (const auto& p : test["ports"])
        if (p[2] == "r" && p[1].get<uint32_t>() != 0) return true;
    return false;
}

// What a test is compared against: the vector's final fields, their masks, the fields not
// compared at all, the memory and the T-states.
struct Expect {
    std::map<std::string, uint32_t> value;
    // A bit at 0 is left out of the comparison. runFile starts each field with all bits set and
    // the departure rows clear some, so several rows can narrow the same field.
    std::map<std::string, uint32_t> mask;
    // These names are dropped before the core is asked for them. A field the core does not have
    // must be listed here, because with a mask of 0 it would still be reported as not modelled.
    std::set<std::string> ignored;
    std::set<uint32_t> memoryMasked;  // addresses whose final byte is not compared
    uint32_t cycles = 0;
    // The test is not run at all and is counted as skipped, outside both run and passed.
    bool skip = false;
};

// covers chooses by opcode alone, while adjust also sees the test and edits the expectation in
// place. Both are plain function pointers, so the lambdas in the table cannot capture anything.
struct Departure {
    const char* rule;  // what the core does instead of the chip
    bool (*covers)(const OpName& n);
    void (*adjust)(const OpName& n, const json& test, Expect& e);
};

bool allFiles(const OpName&) { return true; }

// Register fields by the three-bit register code of an opcode (6 is a memory operand).
const char* const REGISTER_BY_CODE[8] = {"b", "c", "d", "e", "h", "l", "", "a"};

// A DD CB / FD CB instruction on the chip: the byte at (IX+d) gets the result, and the rotates and
// BIT set F from it (RES and SET leave F alone).
void maskIndexCbResult(const OpName& n, const json& t, Expect& e)
{
    const json& s = t["initial"];
    const uint32_t pc = s["pc"];
    uint32_t d = 0;
    // The displacement is the third byte of the instruction, after the prefix and CB, and its
    // address wraps at 64 KB. If the vector does not list that cell, d stays 0, which is also what
    // the cleared flat memory holds.
    for (const auto& cell : s["ram"])
        if (cell[0].get<uint32_t>() == ((pc + 2) & 0xFFFF)) d = cell[1].get<uint32_t>();
    const uint32_t base = n.table == "ddcb" ? s["ix"].get<uint32_t>() : s["iy"].get<uint32_t>();
    // The displacement is signed and the sum wraps to 16 bits: base 1000 with d = FE gives address
    // 0FFE.
    e.memoryMasked.insert((base + static_cast<uint32_t>(static_cast<int8_t>(d))) & 0xFFFF);
    if ((n.op >> 6) <= 1) e.mask["f"] = 0;
}

// The one table of departures from the real Z80. Rows apply in order.
const Departure Z80_DEPARTURES[] = {
    {"F bits 5 and 3 are not produced from results: F is compared through 0xD7", allFiles,
     [](const OpName&, const json&, Expect& e) { e.mask["f"] &= 0xD7; }},
    {"WZ, P and Q are internal registers that the core does not model: not compared", allFiles,
     [](const OpName&, const json&, Expect& e) { e.ignored.insert({"wz", "p", "q"}); }},
    {"EI takes effect at once, with no one-instruction delay: the chip's EI latch is not compared", allFiles,
     [](const OpName&, const json&, Expect& e) { e.ignored.insert("ei"); }},
    {"port writes are dropped (nothing is connected to the Z80's ports): the vectors' port traffic is "
     "not compared (the harness never reads it but for the port reads below)",
     allFiles, [](const OpName&, const json&, Expect&) {}},
    {"R counts all eight bits (the chip keeps bit 7 and counts seven): the expected R is the initial "
     "R plus the opcode fetches, in 8 bits",
     [](const OpName& n) { return !n.is("ed", 0x4F); },
     [](const OpName&, const json& t, Expect& e) {
         // The seven-bit difference between final and initial R is the number of fetches, and it
         // is added again in eight bits. With R = 7F and one fetch the vector says 00; the
         // difference is 1, so 80 is expected. ED 4F is left out because it loads R from A, so its
         // final R is no count.
         const uint32_t r0 = t["initial"]["r"];
         e.value["r"] = (r0 + ((e.value["r"] - r0) & 0x7F)) & 0xFF;
     }},
    {"R counts all eight bits: LD A,R is skipped when the seven-bit count wraps (A and S differ)",
     [](const OpName& n) { return n.is("ed", 0x5F); },
     [](const OpName&, const json& t, Expect& e) {
         const uint32_t r0 = t["initial"]["r"];
         // The two opcode bytes add 2 to R before it is read. An initial 7D reaches 7F and is
         // still tested; 7E would pass 7F, so A and S would differ between the two ways of
         // counting.
         if ((r0 & 0x7F) + 2 > 0x7F) e.skip = true;
     }},
    {"an ignored DD/FD prefix steps back and its opcode is fetched again: one more fetch in R",
     isIgnoredPrefix, [](const OpName&, const json&, Expect& e) { e.value["r"] = (e.value["r"] + 1) & 0xFF; }},
    {"HALT keeps PC on the HALT opcode until an interrupt steps over it: expected PC - 1",
     [](const OpName& n) { return runsMainOp(n, 0x76); },
     [](const OpName&, const json&, Expect& e) { e.value["pc"] = (e.value["pc"] - 1) & 0xFFFF; }},
    {"BIT leaves S and P/V at 0: not compared",
     [](const OpName& n) {
         // Of the DD CB / FD CB opcodes only column 6 needs this row, since the rows for the other
         // columns take F out of the comparison completely for BIT. The mask 0x84 is S (bit 7) and
         // P/V (bit 2).
         return (n.table == "cb" && (n.op >> 6) == 1) || (isIndexCbTable(n) && (n.op >> 6) == 1 && (n.op & 7) == 6);
     },
     [](const OpName&, const json&, Expect& e) { e.mask["f"] &= ~0x84u; }},
    {"the undocumented DD CB / FD CB columns 0-3 and 7 are the default entry and do nothing (23 T-states, "
     "BIT rows 20): the chip's result in (IX+d) and its copy in the register, and F where the chip sets it, "
     "are not compared",
     [](const OpName& n) { return isIndexCbTable(n) && (n.op & 7) != 4 && (n.op & 7) != 5 && (n.op & 7) != 6; },
     [](const OpName& n, const json& t, Expect& e) {
         maskIndexCbResult(n, t, e);
         // BIT writes no result, so there is no register copy to mask. Code 6, whose name is
         // empty, cannot get here because covers leaves that column out.
         if (n.op >> 6 != 1) e.mask[REGISTER_BY_CODE[n.op & 7]] = 0;
     }},
    {"the undocumented DD CB / FD CB columns 4 and 5 work on IXH / IXL (IYH / IYL) without a memory access, "
     "in 9 T-states (BIT, RES, SET 13): the chip's (IX+d) result and its copy in H / L, F where the chip "
     "sets it, and the half register changed instead are not compared",
     [](const OpName& n) { return isIndexCbTable(n) && ((n.op & 7) == 4 || (n.op & 7) == 5); },
     [](const OpName& n, const json& t, Expect& e) {
         maskIndexCbResult(n, t, e);
         const bool high = (n.op & 7) == 4;
         if (n.op >> 6 != 1) {
             e.mask[high ? "h" : "l"] = 0;
             // Only the half that the core changes is masked; the other half must still match.
             // Column 4 changes the high byte, so 00FF keeps the low byte compared.
             e.mask[n.table == "ddcb" ? "ix" : "iy"] &= high ? 0x00FF : 0xFF00;
         }
         e.cycles = (n.op >> 6) == 0 ? 9 : 13;
     }},
    {"port reads give 0 (nothing is connected): where the chip read a non-zero value, what it read "
     "into is not compared (A of IN A,(n); r and the S, Z, P/V it sets of IN r,(C); the byte at HL of "
     "INI/IND/INIR/INDR)",
     [](const OpName& n) {
         // The middle term picks the IN r,(C) opcodes 40, 48 and so on up to 78. ED 70 is left out
         // because it has no destination register and has a row of its own.
         return runsMainOp(n, 0xDB) || (n.table == "ed" && (n.op >> 6) == 1 && (n.op & 7) == 0 && n.op != 0x70) ||
                n.is("ed", 0xA2) || n.is("ed", 0xAA) || n.is("ed", 0xB2) || n.is("ed", 0xBA);
     },
     [](const OpName& n, const json& t, Expect& e) {
         // When every value the chip read was 0, the core reads the same, so the result stays
         // under full comparison.
         if (!readsNonZeroPort(t)) return;
         if (n.table != "ed") {
             e.mask["a"] = 0;
         } else if ((n.op >> 6) == 1) {
             // The destination register is in bits 3 to 5: ED 40 gives code 0, B, and ED 78 gives
             // code 7, A.
             e.mask[REGISTER_BY_CODE[(n.op >> 3) & 7]] = 0;
             e.mask["f"] &= ~(z80FlagS | z80FlagZ | z80FlagPV);
         } else {
             // HL is taken from the initial state because the instruction moves it after storing
             // the byte.
             e.memoryMasked.insert(pairOf(t["initial"], "h", "l"));
         }
     }},
    {"block I/O sets only Z (from B) and N, keeping S, H, P/V and C: only Z is compared",
     [](const OpName& n) {
         return n.table == "ed" && (n.op == 0xA2 || n.op == 0xA3 || n.op == 0xAA || n.op == 0xAB || n.op == 0xB2 ||
                                    n.op == 0xB3 || n.op == 0xBA || n.op == 0xBB);
     },
     [](const OpName&, const json&, Expect& e) { e.mask["f"] &= 0x40; }},
    {"ED 70 (IN F,(C)) and ED 71 (OUT (C),0) are undefined ED forms: no flags, 8 T-states",
     [](const OpName& n) { return n.is("ed", 0x70) || n.is("ed", 0x71); },
     [](const OpName& n, const json& t, Expect& e) {
         // ED 71 keeps its F comparison, since OUT changes no flags on the chip either.
         if (n.op == 0x70) e.mask["f"] = 0;
         e.cycles = 8;
     }},
    {"RETI leaves the flip-flops alone (the chip copies IFF2 into IFF1): IFF1 expected unchanged",
     [](const OpName& n) { return n.table == "ed" && (n.op == 0x4D || n.op == 0x5D || n.op == 0x6D || n.op == 0x7D); },
     [](const OpName&, const json& t, Expect& e) { e.value["iff1"] = t["initial"]["iff1"]; }},
    {"LD HL,(nn) and LD (nn),HL in the ED table are the main-table handlers: 16 T-states",
     [](const OpName& n) { return n.is("ed", 0x63) || n.is("ed", 0x6B); },
     [](const OpName&, const json&, Expect& e) { e.cycles = 16; }},
    {"every half-register form of the DD/FD tables costs 9 T-states", isHalfRegisterForm,
     [](const OpName&, const json&, Expect& e) { e.cycles = 9; }},
};

// --- the run -------------------------------------------------------------------------------------
uint8_t flatMemory[0x10000];
// Holds the initial memory with the vector's final cells laid over it. It is rebuilt for each
// test, so runFile may alter it while comparing.
uint8_t expectedMemory[0x10000];

void loadState(const json& s)
{
    z80Regs.af = pairOf(s, "a", "f");
    z80Regs.bc = pairOf(s, "b", "c");
    z80Regs.de = pairOf(s, "d", "e");
    z80Regs.hl = pairOf(s, "h", "l");
    z80Regs.af2 = s["af_"];
    z80Regs.bc2 = s["bc_"];
    z80Regs.de2 = s["de_"];
    z80Regs.hl2 = s["hl_"];
    z80Regs.pc = s["pc"];
    z80Regs.sp = s["sp"];
    z80Regs.ix = s["ix"];
    z80Regs.iy = s["iy"];
    z80Regs.i = s["i"];
    z80Regs.r = s["r"];
    z80Regs.im = s["im"];
    z80Regs.iff1 = s["iff1"];
    z80Regs.iff2 = s["iff2"];
    // The core's registers are global and outlive a test. These two fields are not loaded from the
    // vector, so they are cleared here to keep a halt or a pending interrupt from reaching the
    // next test.
    z80Regs.halted = 0;
    z80Regs.intPending = 0;
}

// The core's value of a vector field; false for a field the core does not have.
bool coreField(const std::string& name, uint32_t& v)
{
    // The map is built once, but each entry reads z80Regs when it is called, so it gives the state
    // after the latest run.
    static const std::map<std::string, uint32_t (*)()> fields = {
        {"a", [] { return z80Regs.af >> 8; }},       {"f", [] { return z80Regs.af & 0xFF; }},
        {"b", [] { return z80Regs.bc >> 8; }},       {"c", [] { return z80Regs.bc & 0xFF; }},
        {"d", [] { return z80Regs.de >> 8; }},       {"e", [] { return z80Regs.de & 0xFF; }},
        {"h", [] { return z80Regs.hl >> 8; }},       {"l", [] { return z80Regs.hl & 0xFF; }},
        {"af_", [] { return z80Regs.af2; }},         {"bc_", [] { return z80Regs.bc2; }},
        {"de_", [] { return z80Regs.de2; }},         {"hl_", [] { return z80Regs.hl2; }},
        {"pc", [] { return z80Regs.pc; }},           {"sp", [] { return z80Regs.sp; }},
        {"ix", [] { return z80Regs.ix; }},           {"iy", [] { return z80Regs.iy; }},
        {"i", [] { return z80Regs.i; }},             {"r", [] { return z80Regs.r & 0xFF; }},
        {"im", [] { return z80Regs.im; }},           {"iff1", [] { return z80Regs.iff1; }},
        {"iff2", [] { return z80Regs.iff2; }},
    };
    const auto it = fields.find(name);
    // runFile turns this into a mismatch, so a vector field that nobody has accounted for fails
    // the test instead of passing unnoticed.
    if (it == fields.end()) return false;
    v = it->second();
    return true;
}

// One instruction: z80Run with a budget of 1 runs exactly one and returns 1 minus its T-states.
// An ignored prefix is an instruction of its own here, so its opcode takes a second step.
uint32_t runOneInstruction(const OpName& n)
{
    // An instruction of 4 T-states uses up the budget of 1 and returns -3, and 1 - (-3) gives 4
    // back.
    uint32_t cycles = static_cast<uint32_t>(1 - z80Run(1));
    // The vector has one T-state count for prefix and opcode together, so the two steps are added.
    if (isIgnoredPrefix(n)) cycles += static_cast<uint32_t>(1 - z80Run(1));
    return cycles;
}

struct FileResult {
    // run counts the tests that were executed, so run minus passed is the number of failures.
    int run = 0, passed = 0, skipped = 0;
};

// Builds the expectation for each test from the vector, lets the departure rows edit it, then runs
// the core and collects all differences into one message. An unreadable file is a failure with
// zero counts, and the remaining files still run; malformed JSON throws.
FileResult runFile(const std::string& path, const std::string& file)
{
    FileResult result;
    const std::string text = readGzipText(path);
    if (text.empty()) {
        ADD_FAILURE() << file << ": cannot be read";
        return result;
    }
    const json tests = json::parse(text);
    const OpName n = parseOpName(file);
    int reported = 0;
    for (const json& t : tests) {
        Expect e;
        const json& fin = t["final"];
        for (auto it = fin.begin(); it != fin.end(); ++it) {
            // "ram" is a list of address and value pairs, not a number; it goes into
            // expectedMemory further down.
            if (it.key() == "ram") continue;
            e.value[it.key()] = it.value().get<uint32_t>();
            e.mask[it.key()] = 0xFFFFFFFF;
        }
        // The vector's own count has to be in place before the rows run, because some of them
        // overwrite it.
        e.cycles = t["cycles"];
        for (const Departure& d : Z80_DEPARTURES)
            if (d.covers(n)) d.adjust(n, t, e);
        if (e.skip) {
            ++result.skipped;
            continue;
        }
        ++result.run;

        // The buffer is shared by all tests, so bytes left by the previous one must go. Cells the
        // vector does not list are 0.
        std::memset(flatMemory, 0, sizeof flatMemory);
        for (const auto& cell : t["initial"]["ram"]) flatMemory[cell[0].get<uint32_t>()] = cell[1].get<uint8_t>();
        // Starting from the initial image means that a write by the core to an address the vector
        // does not list as changed shows up as a difference.
        std::memcpy(expectedMemory, flatMemory, sizeof flatMemory);
        for (const auto& cell : fin["ram"]) expectedMemory[cell[0].get<uint32_t>()] = cell[1].get<uint8_t>();

        z80UseFlatMemory(flatMemory);
        loadState(t["initial"]);
        const uint32_t cycles = runOneInstruction(n);

        std::string mismatch;
        for (const auto& [name, want] : e.value) {
            if (e.ignored.count(name)) continue;
            uint32_t got = 0;
            if (!coreField(name, got)) {
                mismatch += " " + name + ": not modelled;";
                continue;
            }
            const uint32_t m = e.mask[name];
            // Both sides are masked, so with mask D7 a core value of 44 matches an expected 6C:
            // they differ only in bits 5 and 3.
            if ((got & m) != (want & m)) {
                char buf[96];
                std::snprintf(buf, sizeof buf, " %s: got %X want %X (mask %X);", name.c_str(), got, want, m);
                mismatch += buf;
            }
        }
        // Masked cells take the byte the core left there, so they always compare equal. This must
        // come after the run and before the memcmp.
        for (uint32_t a : e.memoryMasked) expectedMemory[a] = flatMemory[a];
        // The whole-block comparison keeps the byte-by-byte search for tests that really differ.
        if (std::memcmp(flatMemory, expectedMemory, sizeof flatMemory) != 0) {
            for (uint32_t a = 0; a < 0x10000; ++a) {
                if (flatMemory[a] != expectedMemory[a]) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, " mem[%04X]: got %02X want %02X;", a, flatMemory[a], expectedMemory[a]);
                    mismatch += buf;
                }
            }
        }
        if (cycles != e.cycles) mismatch += " cycles: got " + std::to_string(cycles) + " want " + std::to_string(e.cycles) + ";";

        if (mismatch.empty()) {
            // Only the first three failing tests of a file are printed, to keep the output
            // readable. Later ones still count as run but not passed, so the totals at the end
            // show them.
            ++result.passed;
        } else if (reported++ < 3) {
            ADD_FAILURE() << file << " \"" << t["name"].get<std::string>() << "\":" << mismatch;
        }
    }
    return result;
}

}  // namespace

TEST(Z80Vectors, AllOpcodeFiles)
{
    const std::string data = testDataDir();
    // Without the test data the test is skipped, not failed.
    if (data.empty() || !std::filesystem::is_directory(data + "/z80")) GTEST_SKIP() << "no Z80 test vectors found";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(data + "/z80")) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = ".json.gz";
        // The size check comes first so that the subtraction cannot go below zero. The suffix is
        // cut off because parseOpName expects the bare opcode name.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(name.substr(0, name.size() - suffix.size()));
    }
    // A directory is listed in no particular order; sorting makes the report the same on each run.
    std::sort(files.begin(), files.end());
    // A wrong count fails the test but does not stop it, so the files that are there are still
    // checked.
    EXPECT_EQ(files.size(), 1604u);

    // The core is initialised once for all files; after that, loadState sets the registers anew
    // before each test.
    z80Init(flatMemory);
    z80BusRequest = 0;
    FileResult total;
    for (const std::string& file : files) {
        const FileResult r = runFile(data + "/z80/" + file + ".json.gz", file);
        std::printf("z80 vectors %-12s run %3d passed %3d skipped %3d\n", file.c_str(), r.run, r.passed, r.skipped);
        total.run += r.run;
        total.passed += r.passed;
        total.skipped += r.skipped;
    }
    std::printf("z80 vectors total: %zu files, run %d passed %d skipped %d\n", files.size(), total.run, total.passed,
                total.skipped);
    std::fflush(stdout);
    // Skipped tests are in neither number. This catches the failures that runFile counted but did
    // not print.
    EXPECT_EQ(total.passed, total.run);
}

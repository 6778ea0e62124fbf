/*
 * Replays recorded 68000 instruction tests against the emulator and reports where the resulting
 * state differs. m68kRunVectorFile loads a gzipped JSON file into vectors, installs a flat memory
 * as the CPU's bus, runs each vector through m68kRunVector and removes the bus again. Before
 * running, a vector is matched against the departure table, whose rows can skip it or loosen the
 * comparison of cycles, SR or PC. The flat memory and its two address logs are shared file-level
 * state, so the bus must be installed before anything is peeked, poked or run, and one test runs
 * at a time.
 */
#include "tests/support/m68k_vectors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "m68k/m68k.h"
#include "machine/machine.h"
#include "machine/memory_map.h"
#include "tests/support/support.h"
#include "vdp/vdp.h"

namespace {

// 2^24 bytes. The mask below is this size minus one, so a masked address is always a valid index
// into a fully allocated flat.
constexpr uint32_t flatSize = 0x1000000;
constexpr uint32_t addressMask = 0xFFFFFF;
constexpr uint16_t srSupervisor = 0x2000;
constexpr uint16_t srImplemented = 0xA71F;  // T, S, the mask and the five condition codes

// Empty until m68kFlatBusInstall sizes it. The accessors index it without a bounds check, so none
// may be called before the first install.
std::vector<uint8_t> flat;
// Filled by CPU writes and by pokes alike. An address may appear more than once, which only means
// it is zeroed twice.
std::vector<uint32_t> flatTouched;  // bytes to zero at the next clear
// Pokes stay out of this log, otherwise the bytes that set up a test would later be judged as
// writes of the instruction.
std::vector<uint32_t> flatWritten;  // bytes the CPU wrote since the last clear

uint8_t flatRead8(uint32_t a) { return flat[a & addressMask]; }
void flatWrite8(uint32_t a, uint32_t v)
{
    // Masking comes before logging, so the logs hold real indices: a write to 0xFF000010 is
    // recorded as 0x000010, the form in which it is looked up and cleared.
    a &= addressMask;
    // Keeps only the low byte, which lets the word and long writers pass shifted values without
    // masking them.
    flat[a] = static_cast<uint8_t>(v);
    flatTouched.push_back(a);
    flatWritten.push_back(a);
}

uint8_t busReadByte(uint32_t a) { return flatRead8(a); }
// Big-endian: bytes 0x12, 0x34 read as 0x1234. Each byte address is masked separately, so a word
// at 0xFFFFFF takes its low byte from address 0, and odd addresses need no special case.
uint16_t busReadWord(uint32_t a) { return static_cast<uint16_t>((flatRead8(a) << 8) | flatRead8(a + 1)); }
uint32_t busReadLong(uint32_t a) { return (static_cast<uint32_t>(busReadWord(a)) << 16) | busReadWord(a + 2); }
void busWriteByte(uint32_t a, uint32_t v) { flatWrite8(a, v); }
void busWriteWord(uint32_t a, uint32_t v)
{
    flatWrite8(a, v >> 8);
    flatWrite8(a + 1, v);
}
void busWriteLong(uint32_t a, uint32_t v)
{
    // High word first, at the lower address: 0x11223344 ends up as bytes 11 22 33 44 from a
    // upwards, logged as four separate writes.
    busWriteWord(a, v >> 16);
    busWriteWord(a + 2, v & 0xFFFF);
}

// Initialised by position, so the order here must follow the member order of M68kBus. It has
// static lifetime because the CPU core is given its address, not a temporary.
const M68kBus FLAT_BUS = {busReadByte, busReadWord, busReadLong, busWriteByte, busWriteWord, busWriteLong};

// --- predicates of the departure table ----------------------------------------------------------
bool always(const M68kVector&) { return true; }
bool addressErrorRaised(const M68kVector& t) { return t.addressError; }
// XOR leaves a bit set where the two words differ: 0x2700 against 0x0700 gives 0x2000, so S
// changed. Changes in other bits are masked out.
bool supervisorBitChanges(const M68kVector& t) { return ((t.initial.sr ^ t.final.sr) & srSupervisor) != 0; }
bool startsInUserMode(const M68kVector& t) { return (t.initial.sr & srSupervisor) == 0; }

// The condition test of Bcc/DBcc/Scc on a status word.
bool conditionHolds(uint32_t code, uint16_t sr)
{
    // Conversion to bool turns each masked bit into 0 or 1. Without it the signed conditions below
    // would compare 8 (N) with 2 (V) and find them unequal even when both are set.
    const bool c = sr & 1, v = sr & 2, z = sr & 4, n = sr & 8;
    switch (code & 15) {
    case 0: return true;
    case 1: return false;
    case 2: return !c && !z;
    case 3: return c || z;
    case 4: return !c;
    case 5: return c;
    case 6: return !z;
    case 7: return z;
    case 8: return !v;
    case 9: return v;
    case 10: return !n;
    case 11: return n;
    case 12: return n == v;
    case 13: return n != v;
    case 14: return !z && n == v;
    default: return z || n != v;
    }
}

// Bcc costs 10 (8-bit) or 8 (16-bit) whether or not it branches; the real chip takes 10 for a
// taken branch of either size, 8 for an 8-bit branch not taken and 12 for a 16-bit one.
bool bccCyclesDiffer(const M68kVector& t)
{
    // A zero displacement byte means that the displacement is in the extension word: 0x6600 is the
    // 16-bit form, 0x6604 the 8-bit one.
    const bool wordForm = (t.opcode() & 0xFF) == 0;
    // The 16-bit form costs 8 here against 10 or 12, so it always differs. The 8-bit form agrees
    // when taken (10 and 10) and differs only when not taken (10 against 8). The shift leaves the
    // condition in the low four bits: 0x6604 gives 0x66, condition 6, which holds while Z is
    // clear.
    return wordForm || !conditionHolds(t.opcode() >> 8, t.initial.sr);
}

// MOVEM to -(An) with An in the register list: bit 7 - n of the mask names An.
bool movemPreDecStoresItsOwnRegister(const M68kVector& t)
{
    const uint16_t op = t.opcode();
    const bool toMemory = (op & 0x0400) == 0;
    const bool preDec = ((op >> 3) & 7) == 4;
    // The extension word is the register list, reversed for this mode. For 0x48E0 the base is A0
    // and bit 7 is tested; for 0x48E7 the base is A7 and bit 0 is tested.
    return toMemory && preDec && ((t.extension() >> (7 - (op & 7))) & 1) != 0;
}

// LINK A7 stores A7 as lowered by its own push (the real chip stores the value before the push).
bool linksA7(const M68kVector& t) { return t.opcode() == 0x4E57; }

// The real chip read the CHK vector (address 0x18) when it trapped.
bool chkTrapped(const M68kVector& t)
{
    // The trap is inferred from the recorded memory: a listed byte within the four of the vector's
    // long word is taken as the sign that it was fetched.
    for (const auto& [address, value] : t.initial.ram)
        if (address >= 0x18 && address <= 0x1B) return true;
    return false;
}

// --- predicates of the arithmetic families -------------------------------------------------------
uint32_t eaMode(const M68kVector& t) { return (t.opcode() >> 3) & 7; }

// The real chip read the divide-by-zero vector (address 0x14) when it trapped.
bool divideByZeroTrapped(const M68kVector& t)
{
    for (const auto& [address, value] : t.initial.ram)
        if (address >= 0x14 && address <= 0x17) return true;
    return false;
}

// The real chip reported an overflow (V set); its N and Z then follow its own algorithm.
bool divideOverflowed(const M68kVector& t) { return (t.final.sr & 0x0002) != 0 && !divideByZeroTrapped(t); }

// Returns 0 for an address that is not listed, which matches what the flat bus reads there after a
// clear.
uint8_t initialByte(const M68kVector& t, uint32_t address)
{
    // Computed operand addresses may have wrapped below 0 or carry a high byte; the mask brings
    // them to 24 bits before the search.
    address &= addressMask;
    for (const auto& [a, value] : t.initial.ram)
        if (a == address) return value;
    return 0;
}

// The a array stops at A6. A7 is whichever stack pointer the initial S bit selects, so n = 7 must
// not index the array.
uint32_t initialAddressRegister(const M68kVector& t, uint32_t n)
{
    if (n < 7) return t.initial.a[n];
    return (t.initial.sr & srSupervisor) ? t.initial.ssp : t.initial.usp;
}

// The byte operand of NBCD at its effective address, before the instruction.
uint8_t nbcdOperand(const M68kVector& t)
{
    const uint32_t reg = t.opcode() & 7;
    const uint32_t an = initialAddressRegister(t, reg);
    const uint16_t ext = t.extension();
    // Sign-extended to 32 bits so that unsigned addition also handles negative displacements:
    // 0xFFFE becomes 0xFFFFFFFE, and adding it subtracts 2.
    const uint32_t disp16 = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(ext)));
    switch (eaMode(t)) {
    case 0: return static_cast<uint8_t>(t.initial.d[reg]);
    case 2:
    // Postincrement shares the plain indirect case because An moves only after the operand has
    // been read.
    case 3: return initialByte(t, an);
    // A byte predecrement moves A7 by 2 to keep the stack pointer even; other address registers
    // move by 1.
    case 4: return initialByte(t, an - (reg == 7 ? 2 : 1));
    case 5: return initialByte(t, an + disp16);
    case 6: {
        // Layout of the extension word: bit 15 selects an address or data register as index, bits
        // 14-12 number it, bit 11 selects a long index and the low byte is a signed displacement.
        const uint32_t n = (ext >> 12) & 7;
        uint32_t index = (ext & 0x8000) ? initialAddressRegister(t, n) : t.initial.d[n];
        // With bit 11 clear only the low word of the index counts, sign-extended: 0x0001FFFF
        // becomes -1.
        if (!(ext & 0x0800)) index = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(index)));
        return initialByte(t, an + index + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(ext))));
    }
    default: {
        // Absolute short: the sign-extended word 0xFF00 becomes 0xFFFFFF00, which initialByte
        // masks to 0xFFFF00.
        if (reg == 0) return initialByte(t, disp16);
        // Absolute long: the prefetch holds just the opcode and the high address word. As the
        // instruction starts at pc - 4, the low word is at initial.pc and has to be taken from the
        // RAM list.
        const uint32_t low = (static_cast<uint32_t>(initialByte(t, t.initial.pc)) << 8) | initialByte(t, t.initial.pc + 1);
        return initialByte(t, (static_cast<uint32_t>(ext) << 16) | low);
    }
    }
}

// Tests both nibbles: 0x1A fails on its low digit and 0xA1 on its high one, while 0x99 is still
// decimal.
bool digitAboveNine(uint8_t b) { return (b & 0x0F) > 9 || (b >> 4) > 9; }

// ABCD, SBCD (register or -(Ay),-(Ax)) and NBCD with an operand byte that is not two decimal
// digits.
bool bcdInputNotDecimal(const M68kVector& t)
{
    const uint16_t op = t.opcode();
    // NBCD has one operand at a general effective address, so it is split off before the
    // two-register decoding below, which does not fit its opcode.
    if ((op & 0xFFC0) == 0x4800) return digitAboveNine(nbcdOperand(t));
    const uint32_t ry = op & 7, rx = (op >> 9) & 7;
    // Bit 3 clear is the register form; just the low bytes of Dy and Dx take part.
    if (!(op & 0x0008)) return digitAboveNine(static_cast<uint8_t>(t.initial.d[ry])) ||
                               digitAboveNine(static_cast<uint8_t>(t.initial.d[rx]));
    const uint32_t stepY = ry == 7 ? 2 : 1, stepX = rx == 7 ? 2 : 1;
    const uint32_t source = initialAddressRegister(t, ry) - stepY;
    // The source is decremented first, so when both operands use the same register the destination
    // starts from the lowered value: with A3 = 0x1000, the source is 0xFFF and the destination
    // 0xFFE.
    const uint32_t destination = initialAddressRegister(t, rx) - stepX - (rx == ry ? stepY : 0);
    return digitAboveNine(initialByte(t, source)) || digitAboveNine(initialByte(t, destination));
}

// BTST Dx,d16(PC) / d8(PC,Xn) / #imm and BTST #n,d16(PC) / d8(PC,Xn).
bool btstHasNoHandler(const M68kVector& t)
{
    const uint16_t op = t.opcode();
    const uint32_t ea = op & 0x3F;
    // The mask drops the data register number, so 0x033C (BTST D1,#imm) matches as well. The
    // static form below has no immediate destination, hence its shorter range.
    if ((op & 0xF1C0) == 0x0100) return ea >= 0x3A && ea <= 0x3C;
    return (op & 0xFFC0) == 0x0800 && (ea == 0x3A || ea == 0x3B);
}

// ADD, SUB, ADDA, SUBA, AND, OR .L #imm (lines 8, 9, C, D with ea 0x3C).
bool longImmediateSource(const M68kVector& t)
{
    const uint32_t line = t.opcode() >> 12;
    // The operand size is not checked here; the rule's file list, which names .l files, supplies
    // it.
    return (t.opcode() & 0x3F) == 0x3C && (line == 0x8 || line == 0x9 || line == 0xC || line == 0xD);
}
// The mask ignores the count and bit 8, which separates ADDQ from SUBQ: 0x5248 and 0x5348 both
// reduce to 0x5048.
bool quickWordToAddressRegister(const M68kVector& t) { return (t.opcode() & 0xF0F8) == 0x5048; }
bool subqLongToIndirect(const M68kVector& t)
{
    // Drops the count and the register number, leaving 0x5190 for (An) and 0x5198 for (An)+.
    const uint32_t op = t.opcode() & 0xF1F8;
    return op == 0x5190 || op == 0x5198;
}
// Bit 3 marks the memory form. The size bits are masked out, so the restriction to byte and word
// comes from the rule's file list.
bool subxMemory(const M68kVector& t) { return (t.opcode() & 0xF138) == 0x9108; }
bool cmpaWordAbsoluteWord(const M68kVector& t) { return (t.opcode() & 0xF1FF) == 0xB0F8; }
// Modes 0 and 1 are registers, so 2 and above leaves the memory forms.
bool oriLongToMemory(const M68kVector& t) { return (t.opcode() & 0xFFC0) == 0x0080 && eaMode(t) >= 2; }
bool andiLongToIndexed(const M68kVector& t) { return (t.opcode() & 0xFFF8) == 0x02B0; }
bool bitChangeOnDataRegister(const M68kVector& t) { return eaMode(t) == 0; }

// Matches whole names in a space-separated list. An empty list means that the rule concerns every
// file.
bool fileListed(const char* files, const std::string& file)
{
    if (files[0] == '\0') return true;
    const size_t n = file.size();
    for (const char* p = files; *p != '\0';) {
        const char* end = std::strchr(p, ' ');
        const size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        // The length is compared first, so a name cannot match as a prefix of a longer one:
        // "MOVEM.w" is not found through "MOVEM.wx", nor "ADD.l" through "ADDA.l".
        if (len == n && std::strncmp(p, file.c_str(), n) == 0) return true;
        if (!end) break;
        p = end + 1;
    }
    return false;
}

// --- loading -------------------------------------------------------------------------------------
void readState(const nlohmann::json& j, M68kVectorState& s)
{
    // Every field is fetched with at(), so a missing key throws instead of quietly leaving a
    // register at zero.
    static const char* const dNames[8] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"};
    static const char* const aNames[7] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6"};
    for (int i = 0; i < 8; ++i) s.d[i] = j.at(dNames[i]).get<uint32_t>();
    for (int i = 0; i < 7; ++i) s.a[i] = j.at(aNames[i]).get<uint32_t>();
    s.usp = j.at("usp").get<uint32_t>();
    s.ssp = j.at("ssp").get<uint32_t>();
    s.sr = j.at("sr").get<uint16_t>();
    s.pc = j.at("pc").get<uint32_t>();
    const auto& prefetch = j.at("prefetch");
    s.prefetch[0] = prefetch.at(0).get<uint16_t>();
    s.prefetch[1] = prefetch.at(1).get<uint16_t>();
    for (const auto& entry : j.at("ram"))
        s.ram.emplace_back(entry.at(0).get<uint32_t>(), entry.at(1).get<uint8_t>());
}

std::string hex(uint32_t v)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", v);
    return buffer;
}

// Appends to detail only on a mismatch, so an empty string at the end means that everything
// agreed. Two mismatches read as "D0 0x5 (want 0x6), cycles 8 (want 4)".
void differ(std::string& detail, const std::string& what, uint32_t got, uint32_t want, bool decimal = false)
{
    if (got == want) return;
    if (!detail.empty()) detail += ", ";
    const auto text = [decimal](uint32_t v) { return decimal ? std::to_string(v) : hex(v); };
    detail += what + " " + text(got) + " (want " + text(want) + ")";
}

}  // namespace

// Every rule where the emulator departs from the real 68000 by design, and what the vector test
// skips or masks for it. The first SkipTest row that applies names the skip.
const M68kDeparture M68K_DEPARTURES[] = {
    {"no address or bus error: odd word and long accesses are made like even ones", "",
     M68kDepartureAction::SkipTest, 0, addressErrorRaised},
    {"no privilege violation: supervisor-only instructions run in user mode too",
     "ANDItoSR EORItoSR ORItoSR MOVEtoSR MOVEfromUSP MOVEtoUSP RTE STOP RESET", M68kDepartureAction::SkipTest, 0,
     startsInUserMode},
    {"one stack pointer: A7 is not swapped when S changes, exceptions stack on the current A7", "",
     M68kDepartureAction::SkipTest, 0, supervisorBitChanges},
    {"CHK never traps and changes no flag: it only takes its operand", "CHK", M68kDepartureAction::SkipTest, 0,
     chkTrapped},
    {"CHK never traps and changes no flag: it only takes its operand", "CHK", M68kDepartureAction::MaskSr, 0xFFF0,
     always},
    {"MOVEM to -(An) with An in the list stores An as decremented so far", "MOVEM.w MOVEM.l",
     M68kDepartureAction::SkipTest, 0, movemPreDecStoresItsOwnRegister},
    {"LINK A7 stores A7 as lowered by the push", "LINK", M68kDepartureAction::SkipTest, 0, linksA7},
    {"the reserved SR bits are kept as written (the real chip keeps SR & 0xA71F)",
     "ANDItoSR EORItoSR ORItoSR MOVEtoSR RTE STOP", M68kDepartureAction::MaskSr, srImplemented, always},
    {"STOP stops before the next prefetch: the PC after it is compared as it is", "STOP", M68kDepartureAction::PcAtEnd, 0,
     always},
    {"Bcc costs 10 cycles with an 8-bit and 8 with a 16-bit displacement, taken or not", "Bcc",
     M68kDepartureAction::IgnoreCycles, 0, bccCyclesDiffer},
    {"BSR costs 20 cycles in both sizes", "BSR", M68kDepartureAction::IgnoreCycles, 0, always},
    {"Scc costs 4 cycles whatever the condition and the destination", "Scc", M68kDepartureAction::IgnoreCycles, 0,
     always},
    {"PEA costs 14, 18 or 22 cycles", "PEA", M68kDepartureAction::IgnoreCycles, 0, always},
    // --- arithmetic families ---
    {"division by zero takes no exception: N = V = 1, C = 0, Z and Dx unchanged (own tests)", "DIVU DIVS",
     M68kDepartureAction::SkipTest, 0, divideByZeroTrapped},
    {"BTST with a PC-relative or immediate destination has no handler (unknown opcode)", "BTST",
     M68kDepartureAction::SkipTest, 0, btstHasNoHandler},
    {"BCD bytes with a digit above 9 go through the designed digit steps (own tests)", "ABCD SBCD NBCD",
     M68kDepartureAction::SkipTest, 0, bcdInputNotDecimal},
    {"MULU and MULS cost 70 cycles plus the operand's addressing time, whatever the operands", "MULU MULS",
     M68kDepartureAction::IgnoreCycles, 0, always},
    {"DIVU costs 140 and DIVS 158 cycles plus the operand's addressing time, overflow included", "DIVU DIVS",
     M68kDepartureAction::IgnoreCycles, 0, always},
    {"a division overflow sets N and keeps Z (the real chip's N and Z differ)", "DIVU DIVS",
     M68kDepartureAction::MaskSr, 0xFFF3, divideOverflowed},
    {"ABCD clears N and V, SBCD and NBCD keep them (the real chip sets them from the result)",
     "ABCD SBCD NBCD", M68kDepartureAction::MaskSr, 0xFFF5, always},
    {"ADD, SUB, ADDA, SUBA, AND and OR .L with an immediate source cost 14 cycles",
     "ADD.l SUB.l ADDA.l SUBA.l AND.l OR.l", M68kDepartureAction::IgnoreCycles, 0, longImmediateSource},
    {"ADDQ.W and SUBQ.W to an address register cost 4 cycles", "ADD.w SUB.w", M68kDepartureAction::IgnoreCycles,
     0, quickWordToAddressRegister},
    {"SUBQ.L to (An) and (An)+ costs 16 cycles", "SUB.l", M68kDepartureAction::IgnoreCycles, 0,
     subqLongToIndirect},
    {"SUBX.B and SUBX.W -(Ay),-(Ax) cost 8 cycles", "SUBX.b SUBX.w", M68kDepartureAction::IgnoreCycles, 0,
     subxMemory},
    {"CMPA.W abs.W costs 12 cycles", "CMPA.w", M68kDepartureAction::IgnoreCycles, 0, cmpaWordAbsoluteWord},
    {"ORI.L to memory costs 2 cycles more than ANDI.L and EORI.L", "OR.l", M68kDepartureAction::IgnoreCycles, 0,
     oriLongToMemory},
    {"ANDI.L to d8(An,Xn) costs 24 cycles", "AND.l", M68kDepartureAction::IgnoreCycles, 0, andiLongToIndexed},
    {"BCHG, BCLR and BSET on a data register cost their row's count whatever the bit number",
     "BCHG BCLR BSET", M68kDepartureAction::IgnoreCycles, 0, bitChangeOnDataRegister},
};
// The header declares the array without a bound, so its size can be taken only here, where the
// initialiser is visible. Rows added to the table are counted automatically.
const size_t M68K_DEPARTURE_COUNT = sizeof M68K_DEPARTURES / sizeof M68K_DEPARTURES[0];

std::vector<M68kVector> m68kLoadVectorFile(const std::string& name)
{
    std::vector<M68kVector> tests;
    const std::string dir = testDataDir();
    if (dir.empty()) return tests;
    const std::string text = readGzipText(dir + "/m68000/" + name + ".json.gz");
    if (text.empty()) return tests;
    // The last argument turns parse exceptions off: malformed text yields a discarded value, which
    // is not an array and so leads to the empty result below. A well-formed file with missing keys
    // still throws later.
    const nlohmann::json all = nlohmann::json::parse(text, nullptr, false);
    if (!all.is_array()) return tests;
    tests.reserve(all.size());
    for (const auto& j : all) {
        M68kVector t;
        t.name = j.at("name").get<std::string>();
        readState(j.at("initial"), t.initial);
        readState(j.at("final"), t.final);
        t.cycles = j.at("cycles").get<uint32_t>();
        // The key is optional; contains() is tested first because at() would throw when it is
        // absent.
        t.addressError = j.contains("address_error") && j.at("address_error").get<bool>();
        tests.push_back(std::move(t));
    }
    return tests;
}

void m68kFlatBusInstall()
{
    // The 16 MB are allocated on the first install and kept afterwards, so later installs only
    // clear what was touched.
    if (flat.size() != flatSize) flat.assign(flatSize, 0);
    m68kFlatClear();
    m68kBuildOpTables();
    m68kSetBusOverride(&FLAT_BUS);
}

void m68kFlatBusRemove()
{
    // The memory itself stays allocated, so peeks remain valid after removal but read 0.
    m68kSetBusOverride(nullptr);
    m68kFlatClear();
}

uint8_t m68kFlatPeek(uint32_t address) { return flat[address & addressMask]; }
uint16_t m68kFlatPeekWord(uint32_t address) { return busReadWord(address); }
uint32_t m68kFlatPeekLong(uint32_t address) { return busReadLong(address); }

// Sets memory up from the test side: the byte is remembered for clearing but does not count as a
// CPU write.
void m68kFlatPoke(uint32_t address, uint8_t value)
{
    address &= addressMask;
    flat[address] = value;
    flatTouched.push_back(address);
}

void m68kFlatPokeWord(uint32_t address, uint16_t value)
{
    m68kFlatPoke(address, static_cast<uint8_t>(value >> 8));
    m68kFlatPoke(address + 1, static_cast<uint8_t>(value));
}

void m68kFlatPokeLong(uint32_t address, uint32_t value)
{
    m68kFlatPokeWord(address, static_cast<uint16_t>(value >> 16));
    m68kFlatPokeWord(address + 2, static_cast<uint16_t>(value));
}

void m68kFlatClear()
{
    // Zeroes just the logged bytes. This runs before every compared vector, where refilling all 16
    // MB would dominate the run time. Any new way of changing flat must log its address, or the
    // byte leaks into the next test.
    for (const uint32_t a : flatTouched) flat[a] = 0;
    flatTouched.clear();
    flatWritten.clear();
}

// Refers to the live log, not a copy: the next clear empties it, and further CPU writes may
// invalidate iterators into it.
const std::vector<uint32_t>& m68kFlatWrites() { return flatWritten; }

M68kVectorResult m68kRunVector(const std::string& file, const M68kVector& test)
{
    M68kVectorResult result;
    bool compareCycles = true;
    bool pcAtEnd = false;
    uint16_t srMask = 0xFFFF;
    // Rows are taken in table order and their effects add up until one skips the test. A skip
    // returns before the CPU or memory is touched.
    for (size_t i = 0; i < M68K_DEPARTURE_COUNT; ++i) {
        const M68kDeparture& rule = M68K_DEPARTURES[i];
        // The file check must come first: the predicates decode opcode bits on the assumption that
        // the instruction belongs to the listed family and could match an unrelated one.
        if (!fileListed(rule.files, file) || !rule.applies(test)) continue;
        switch (rule.action) {
        case M68kDepartureAction::SkipTest:
            result.outcome = M68kVectorOutcome::Skipped;
            result.skipRule = rule.rule;
            return result;
        case M68kDepartureAction::IgnoreCycles: compareCycles = false; break;
        // Masks are combined with AND, so several rows can each remove bits. For example, 0xFFF5
        // drops N (bit 3) and V (bit 1) from the comparison.
        case M68kDepartureAction::MaskSr: srMask &= rule.srMask; break;
        case M68kDepartureAction::PcAtEnd: pcAtEnd = true; break;
        }
    }

    const M68kVectorState& in = test.initial;
    // Has to precede the pokes: it removes the previous test's bytes and empties the write log
    // that is checked after the run.
    m68kFlatClear();
    for (const auto& [address, value] : in.ram) m68kFlatPoke(address, value);
    for (int i = 0; i < 8; ++i) m68kD[i] = in.d[i];
    for (int i = 0; i < 7; ++i) m68kA[i] = in.a[i];
    const bool supervisor = (in.sr & srSupervisor) != 0;
    // A7 takes the stack pointer of the initial mode, while both stack slots are loaded as well,
    // so the inactive one can be compared afterwards.
    m68kA[7] = supervisor ? in.ssp : in.usp;
    m68kUsp = in.usp;
    m68kSsp = in.ssp;
    m68kSr = in.sr;
    m68kSplitCcr(in.sr);
    m68kPc = in.pc - 4;
    // Halt, stop, pending interrupts and the error state are globals that outlast a test; left
    // set, they could alter the next one or be reported as its result.
    m68kHalted = 0;
    m68kStopped = 0;
    vdpVIntPending = 0;
    vdpHIntPending = 0;
    clearError();

    // The call returns the budget left over. Starting from 0 that is the negated cost, so a result
    // of -12 means 12 cycles.
    const uint32_t cycles = static_cast<uint32_t>(-m68kExecute(0));

    const M68kVectorState& out = test.final;
    std::string& detail = result.detail;
    // Written before the comparisons, so it leads the message and makes the test fail even if all
    // the state happens to agree.
    if (m68kHalted) detail = "no handler for opcode " + hex(m68kOpcode);
    static const char* const dNames[8] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"};
    static const char* const aNames[7] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6"};
    for (int i = 0; i < 8; ++i) differ(detail, dNames[i], m68kD[i], out.d[i]);
    for (int i = 0; i < 7; ++i) differ(detail, aNames[i], m68kA[i], out.a[i]);
    // Tests in which S changes were skipped above, so the active stack pointer here is the same
    // one that was loaded into A7.
    const bool finalSupervisor = (out.sr & srSupervisor) != 0;
    differ(detail, "A7", m68kA[7], finalSupervisor ? out.ssp : out.usp);
    if (finalSupervisor) differ(detail, "USP", m68kUsp, out.usp);
    else differ(detail, "SSP", m68kSsp, out.ssp);
    // Both sides are masked, so ignored bits cannot differ. With 0xFFF0, N, Z, V and C drop out
    // while X is still compared.
    differ(detail, "SR", m68kFoldSr() & srMask, out.sr & srMask);
    // The recorded PC is two prefetched words ahead of the emulator's: a final pc of 0xC06 expects
    // 0xC02. Masking after the subtraction handles wrap-around, so a final pc of 2 expects
    // 0xFFFFFE.
    differ(detail, "PC", m68kPc & addressMask, (pcAtEnd ? out.pc : out.pc - 4) & addressMask);
    for (const auto& [address, value] : out.ram) differ(detail, "RAM " + hex(address), m68kFlatPeek(address), value);
    // The lists name every byte the real chip wrote; any other byte must still read 0.
    for (const uint32_t address : m68kFlatWrites()) {
        bool listed = false;
        for (const auto& entry : out.ram) listed = listed || entry.first == address;
        // Compares the value left at the end, not each write, so an unlisted byte that was changed
        // and then set back to 0 passes.
        if (!listed) differ(detail, "unlisted RAM " + hex(address), m68kFlatPeek(address), 0);
    }
    if (compareCycles) differ(detail, "cycles", cycles, test.cycles, true);
    // The outcome starts as Passed, and any text in detail turns it into a failure.
    if (!detail.empty()) result.outcome = M68kVectorOutcome::Failed;
    return result;
}

M68kVectorFileReport m68kRunVectorFile(const std::string& name, size_t maxFailureDetails)
{
    M68kVectorFileReport report;
    // Loading comes before the bus is installed, so an exception from a malformed entry leaves no
    // override behind.
    const std::vector<M68kVector> tests = m68kLoadVectorFile(name);
    report.found = !tests.empty();
    report.total = static_cast<int>(tests.size());
    m68kFlatBusInstall();
    for (const M68kVector& test : tests) {
        const M68kVectorResult r = m68kRunVector(name, test);
        switch (r.outcome) {
        case M68kVectorOutcome::Skipped: {
            ++report.skipped;
            bool counted = false;
            // Groups skips by rule text in the order first met, so table rows that share the same
            // text share one count.
            for (auto& [rule, count] : report.skipsByRule)
                if (rule == r.skipRule) {
                    ++count;
                    counted = true;
                }
            if (!counted) report.skipsByRule.emplace_back(r.skipRule, 1);
            break;
        }
        case M68kVectorOutcome::Passed:
            ++report.run;
            ++report.passed;
            break;
        case M68kVectorOutcome::Failed:
            ++report.run;
            ++report.failed;
            // Only the stored messages are capped; the failed counter above goes on counting.
            if (report.failures.size() < maxFailureDetails) report.failures.push_back(test.name + ": " + r.detail);
            break;
        }
    }
    m68kFlatBusRemove();
    return report;
}

void m68kCheckVectorFile(const std::string& name)
{
    // GTEST_SKIP and ASSERT_TRUE return from this function only, which is why it returns void. A
    // caller's statements after the call still run.
    if (testDataDir().empty()) GTEST_SKIP() << "no CPU vector folder (set TALUVEN_TESTDATA)";
    const M68kVectorFileReport r = m68kRunVectorFile(name);
    // Without the data folder the test is skipped, but with the folder present a missing or empty
    // file is a failure, so a lost vector file does not pass unnoticed.
    ASSERT_TRUE(r.found) << "vector file " << name << " is missing or unreadable";
    std::printf("%s: run %d, passed %d, skipped %d\n", name.c_str(), r.run, r.passed, r.skipped);
    for (const auto& [rule, count] : r.skipsByRule) std::printf("  skipped %d: %s\n", count, rule.c_str());
    std::string details;
    for (const std::string& f : r.failures) details += "\n  " + f;
    EXPECT_EQ(r.failed, 0) << name << ": " << r.failed << " of " << r.run << " failed" << details;
}

// GoogleTest does not accept a dot in a parameter's test name. Names must also be unique within a
// suite, so two files differing only in "." and "_" would collide.
std::string m68kVectorFileTestName(const ::testing::TestParamInfo<const char*>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
}

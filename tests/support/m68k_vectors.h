// The 68000 single-instruction vectors (testdata/m68000/NAME.json.gz) on a flat 16 MB bus.
//
// A vector test runs each test of a file as one m68kExecute(0) call and compares D0-D7, A0-A6,
// A7 and the other stack slot, SR, PC (modulo 2^24), the listed RAM bytes (and that nothing
// unlisted was written with a non-zero value) and the cycles. Where the emulator departs from
// the real chip by design, M68K_DEPARTURES, the one table of such rules, says what is skipped
// or masked and names the rule; everything else is compared exactly.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct M68kVectorState {
    uint32_t d[8] = {};
    uint32_t a[7] = {};
    uint32_t usp = 0;
    uint32_t ssp = 0;
    uint16_t sr = 0;
    uint32_t pc = 0;  // the address of the next prefetch: the instruction starts at pc - 4
    uint16_t prefetch[2] = {};
    std::vector<std::pair<uint32_t, uint8_t>> ram;
};

struct M68kVector {
    std::string name;
    M68kVectorState initial;
    M68kVectorState final;
    uint32_t cycles = 0;
    bool addressError = false;
    uint16_t opcode() const { return initial.prefetch[0]; }
    uint16_t extension() const { return initial.prefetch[1]; }
};

// The tests of one file, e.g. "MOVE.b"; empty when the file is missing or unreadable.
std::vector<M68kVector> m68kLoadVectorFile(const std::string& name);

// --- the flat bus --------------------------------------------------------------------------------
// 16 MB, every byte 0 until written; addresses wrap at 24 bits. Installing it also builds the
// dispatch tables afresh. Writes are logged until the next clear.
void m68kFlatBusInstall();
void m68kFlatBusRemove();
uint8_t m68kFlatPeek(uint32_t address);
void m68kFlatPoke(uint32_t address, uint8_t value);
void m68kFlatPokeWord(uint32_t address, uint16_t value);
void m68kFlatPokeLong(uint32_t address, uint32_t value);
uint16_t m68kFlatPeekWord(uint32_t address);
uint32_t m68kFlatPeekLong(uint32_t address);
// Zeroes every byte poked or written since the last clear and empties the write log.
void m68kFlatClear();
// Addresses written by the CPU since the last clear (one entry per byte).
const std::vector<uint32_t>& m68kFlatWrites();

// --- departures ----------------------------------------------------------------------------------
enum class M68kDepartureAction : uint8_t {
    SkipTest,      // the test is not compared at all (counted as skipped)
    IgnoreCycles,  // everything but the cycle count is compared
    MaskSr,        // only the SR bits in `srMask` are compared
    PcAtEnd,       // the PC is compared with final.pc itself (the real chip stopped: no prefetch)
};

struct M68kDeparture {
    const char* rule;    // the rule the emulator follows instead of the real chip
    const char* files;   // the vector files it concerns, separated by spaces; "" for every file
    M68kDepartureAction action;
    uint16_t srMask;     // MaskSr only
    bool (*applies)(const M68kVector& test);
};
extern const M68kDeparture M68K_DEPARTURES[];
extern const size_t M68K_DEPARTURE_COUNT;

// --- running --------------------------------------------------------------------------------------
enum class M68kVectorOutcome : uint8_t { Passed, Failed, Skipped };
struct M68kVectorResult {
    M68kVectorOutcome outcome = M68kVectorOutcome::Passed;
    const char* skipRule = nullptr;  // Skipped: the departure's rule
    std::string detail;              // Failed: what differed
};

// Runs one test (the flat bus must be installed).
M68kVectorResult m68kRunVector(const std::string& file, const M68kVector& test);

struct M68kVectorFileReport {
    bool found = false;
    int total = 0;
    int run = 0;      // compared (not skipped)
    int passed = 0;
    int skipped = 0;
    int failed = 0;
    std::vector<std::pair<std::string, int>> skipsByRule;
    std::vector<std::string> failures;  // the first few, with their details
};
M68kVectorFileReport m68kRunVectorFile(const std::string& name, size_t maxFailureDetails = 8);

// For a GoogleTest body: skips when the data folder is absent, runs the file on the flat bus,
// prints "NAME: run R, passed P, skipped S" and fails on any failed test or a missing file.
void m68kCheckVectorFile(const std::string& name);

// The test name of a vector file parameter: "MOVE.b" runs as "MOVE_b".
std::string m68kVectorFileTestName(const ::testing::TestParamInfo<const char*>& info);

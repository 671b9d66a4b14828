/*
 * Holds one constant record per test, tying its id to its names, its two entry points, its
 * smallest file size and its parameter, and finds records by id or by command name. Callers get
 * references or pointers into the table, which stay valid for the whole program.
 */
#include "engine/test_table.h"

#include "engine/run_parameters.h"
#include "engine/test_operations.h"

namespace quarvel {

namespace {
constexpr int32_t kComplexityMinimum = 96;
constexpr TestParameter kHandSize{ParameterKind::HandSize, 2, 8, "size_of_hand_tested"};
constexpr TestParameter kBlockLength{ParameterKind::BlockLength, kSmallestBlock,
                                     kLargestOfferedBlock, "block_length"};

// The rows must stand in the order of the TestId values, because test_info uses the id as an index
// without checking it: Poker is 3 and so has to be the fourth row.
const TestInfo kTests[kTestCount] = {
    {TestId::Frequency, "Frequency", "frequency", Frequency, desfreq, "FREQ_", 0, {}},
    {TestId::BinaryDerivative,
     "Binary Derivative",
     "derivative",
     Binderiv,
     desbindv,
     "BNDV_",
     0,
     {}},
    {TestId::ChangePoint, "Change Point", "changepoint", Changept, deschgpt, "CHPT_", 0, {}},
    {TestId::Poker, "Poker", "poker", Poker, despoker, "POKR_", 0, kHandSize},
    {TestId::Runs, "Runs", "runs", Runs, desruns, "RUNS_", 0, {}},
    {TestId::SequenceComplexity,
     "Sequence Complexity",
     "sequence",
     Seqcompx,
     dessqcx,
     "SQCX_",
     kComplexityMinimum,
     {}},
    {TestId::LinearComplexity,
     "Linear Complexity",
     "linear",
     Lincompx,
     deslncx,
     "LNCX_",
     kComplexityMinimum,
     {}},
    {TestId::Universal, "Universal", "universal", universal, desuni, "UNIV_",
     static_cast<int32_t>(universal_minimum_bytes(kSmallestBlock)), kBlockLength},
};
}  // namespace

const TestInfo& test_info(TestId id) {
    return kTests[static_cast<int>(id)];
}

bool has_parameter(TestId id) {
    // An empty {} in the table leaves the kind at None, so this is true just for Poker and
    // Universal.
    return test_info(id).parameter.kind != ParameterKind::None;
}

const TestInfo* find_test(std::string_view command_name) {
    // The match is exact, case included: "poker" finds its row, "Poker" gives nullptr.
    for (const TestInfo& info : kTests)
        if (command_name == info.command_name) return &info;
    return nullptr;
}

}  // namespace quarvel

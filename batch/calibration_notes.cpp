#include "batch/calibration_notes.h"

#include <cstdint>
#include <string_view>

namespace quarvel {

namespace {

// Runs of one test, by the hand size (Poker) or block length (Universal)
// and the bits tested, inside the sizes calibrated.
struct KnownOffRuns {
    TestId test;
    int least_parameter, most_parameter;  // 0 and 0 for tests without one
    int64_t least_bits, most_bits;
    const char* note;  // one sentence for the user
};

// Measured on 10 000 files each of 3 100, 40 000, 130 000 and 1 000 000
// bytes (the Runs test also of 125 and 1 000 bytes); outside those sizes
// nothing is known.
constexpr int64_t kMostBits = 8000000;

constexpr KnownOffRuns kKnownOff[] = {
    {TestId::Runs, 0, 0, 1000, kMostBits,
     "calibration: the Runs test gives good generators slightly too many low probabilities "
     "(6-7 % below 0.05), so over hundreds of files Fisher's probability is too small"},
    {TestId::Universal, 3, 5, 24000, kMostBits,
     "calibration: with block lengths 3 to 5 the Universal test gives good generators too many "
     "low probabilities (L = 3: 10-11 %, 4: 7-8 %, 5: 6.5 % below 0.05), so over many files "
     "Fisher's probability is far too small; use the longest block length the files allow"},
    {TestId::Universal, 6, 8, 24000, kMostBits,
     "calibration: with block lengths 6 to 8 the Universal test gives good generators slightly "
     "too many low probabilities (5.5-6 % below 0.05), so over hundreds of files Fisher's "
     "probability is too small"},
};

// The run's hand size or block length, 0 for the other tests.
int parameter_of(const TestOutcome& outcome) {
    std::string_view name = outcome.test == TestId::Poker       ? "size_of_hand_tested"
                            : outcome.test == TestId::Universal ? "block_length"
                                                                : "";
    for (const ReportValue& v : outcome.values)
        if (v.name == name) return static_cast<int>(v.value);
    return 0;
}

}  // namespace

const char* calibration_note(TestId test, int parameter, int64_t bits) {
    for (const KnownOffRuns& k : kKnownOff)
        if (k.test == test && parameter >= k.least_parameter && parameter <= k.most_parameter &&
            bits >= k.least_bits && bits <= k.most_bits)
            return k.note;
    return nullptr;
}

const char* calibration_note(const TestOutcome& outcome) {
    return calibration_note(outcome.test, parameter_of(outcome), outcome.bits_tested);
}

}  // namespace quarvel

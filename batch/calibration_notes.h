// What calibration against a good generator (AES-CTR key streams, measured
// with bench/calibration) shows of the tests whose probabilities are not
// uniform on [0, 1]: for those runs the repeated-tests figures judge a good
// generator too harshly, and the assessment says so.
#pragma once

#include <cstdint>

#include "engine/outcome.h"

namespace quarvel {

// The note on runs of `test` over `bits` bits with the hand size or block
// length `parameter` (0 for the other tests), or nullptr when their
// probabilities are not known to be off.
const char* calibration_note(TestId test, int parameter, int64_t bits);
// The note on the completed run `outcome`.
const char* calibration_note(const TestOutcome& outcome);

}  // namespace quarvel

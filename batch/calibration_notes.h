// What calibration against a good generator (AES-CTR key streams, measured
// with bench/calibration) shows of the tests whose probabilities are not
// uniform on [0, 1]: for those runs the repeated-tests figures judge a good
// generator too harshly, and the assessment says so.
#pragma once

#include "engine/outcome.h"

namespace quarvel {

// The note on the run `outcome`, or nullptr when its probabilities are not
// known to be off.
const char* calibration_note(const TestOutcome& outcome);

}  // namespace quarvel

// The runs of earlier --json runs, read back to be assessed together.
#pragma once

#include <string>
#include <vector>

#include "cli/batch_results.h"

namespace quarvel {

// Reads the JSON lines of `files` (assessment lines are passed over), adds
// each run's probability to its test's and notes what calibration knows of
// its runs. Every run of a test must have tested the same number of bits with
// the same parameters. Returns an error line naming the file and line, or an
// empty string.
std::string read_json_runs(const std::vector<std::string>& files, Probabilities& probabilities,
                           CalibrationNotes& notes);

}  // namespace quarvel

// The runs of earlier --json runs, read back to be assessed together.
#pragma once

#include <string>
#include <vector>

#include "cli/run_groups.h"

namespace quarvel {

// Reads the JSON lines of `files` (assessment lines are passed over) and adds
// each run's probability to its group: runs of one test over other bits or
// with other parameters are assessed apart, as --assess judges them. Returns
// an error line naming the file and line, or an empty string.
std::string read_json_runs(const std::vector<std::string>& files, RunGroups& groups);

}  // namespace quarvel

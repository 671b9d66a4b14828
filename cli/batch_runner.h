// Runs the chosen tests on each data file exactly as the fast track runs
// them; tells the caller as each run starts and hands it each outcome.
#pragma once

#include <functional>
#include <string>

#include "cli/batch_options.h"
#include "engine/outcome.h"

// Checks the files and the report file before anything runs. Returns an
// error line (naming the file or option) or an empty string.
std::string check_batch_inputs(const BatchOptions& options);

// Runs every chosen test on every file. Tests a file does not allow are
// skipped with a line on standard error. Returns false when the program is
// to end (Alt-X or a failed report).
bool run_batch(const BatchOptions& options, const std::function<void(const TestOutcome&)>& done,
               const std::function<void(const std::string& file, TestId test)>& starting);

// What quarvel-batch prints: a table row or a JSON object per run, and the
// repeated-tests figures per test. Each returns false when `out` could not be
// written.
#pragma once

#include <cstdio>
#include <string>

#include "assessment/assessment.h"
#include "cli/run_groups.h"
#include "engine/outcome.h"

namespace quarvel {

// The table's first column is `file_width` characters wide.
bool print_table_header(std::FILE* out, int file_width);
bool print_table_row(std::FILE* out, int file_width, const TestOutcome& outcome);
// File names that are not UTF-8 are written with the replacement character.
bool print_json_run(std::FILE* out, const TestOutcome& outcome);
// The JSON object of a run, or of a group's assessment, on one line.
std::string json_run(const TestOutcome& outcome);
std::string json_assessment(const RunGroup& group, const Assessment& a);

bool print_assessment_heading(std::FILE* out);
// The assessment of `group`. The table names the
// group's bits and hand size or block length when `labelled` (its test has
// more than one group); the JSON object always does.
bool print_assessment_table(std::FILE* out, const RunGroup& group, const Assessment& a,
                            bool labelled);
bool print_assessment_json(std::FILE* out, const RunGroup& group, const Assessment& a);

}  // namespace quarvel

// What quarvel-batch prints: a table row or a JSON object per run, and the
// repeated-tests figures per test.
#pragma once

#include <cstdio>
#include <string>

#include "batch/assessment.h"
#include "engine/outcome.h"

// The table's first column is `file_width` characters wide.
void print_table_header(std::FILE* out, int file_width);
void print_table_row(std::FILE* out, int file_width, const TestOutcome& outcome);
void print_json_run(std::FILE* out, const TestOutcome& outcome);

// `note`: what calibration knows of the runs' probabilities, or nullptr.
void print_assessment_table(std::FILE* out, TestId test, const Assessment& a, const char* note);
void print_assessment_json(std::FILE* out, TestId test, const Assessment& a, const char* note);

// What quarvel-batch prints: a table row or a JSON object per run, and the
// repeated-tests figures per test.
#pragma once

#include <cstdio>
#include <string>

#include "batch/assessment.h"
#include "engine/outcome.h"

void print_table_header(std::FILE* out);
void print_table_row(std::FILE* out, const TestOutcome& outcome);
void print_json_run(std::FILE* out, const TestOutcome& outcome);

void print_assessment_table(std::FILE* out, TestId test, const Assessment& a);
void print_assessment_json(std::FILE* out, TestId test, const Assessment& a);

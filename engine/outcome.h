// What a completed run reports, as values: the numbers of its report lines
// by name, for the command-line tools. The report file's text is made from
// the same values, so no number is computed twice.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/test_table.h"

namespace quarvel {

struct ReportValue {
    std::string name;  // snake_case after its report line, e.g. "number_of_zeros"
    double value;
    bool integer;  // a count (printed without decimals)
};

struct TestOutcome {
    TestId test = TestId::Frequency;
    std::string datafile;             // Infilename as the report shows it
    long bits_tested = 0;             // the report's "Number of bits tested"
    std::vector<ReportValue> values;  // in report order
    std::string statistic_name;       // the test's headline statistic
    double statistic = 0;
    std::optional<double> probability;  // ta_pr; none for the sequence complexity
    std::optional<double> threshold;    // the sequence complexity's threshold n / log2 n
    std::string report_text;            // the block as appended to the report file
};

// The outcome of the last completed run (not of a reference run).
const TestOutcome& last_outcome();

// Kept by the engine at the end of each completed user run.
void record_outcome(TestOutcome outcome);

}  // namespace quarvel

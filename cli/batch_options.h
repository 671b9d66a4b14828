// The command line of quarvel-batch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/test_table.h"

namespace quarvel {

struct BatchOptions {
    std::vector<TestId> tests;  // empty: every test the file allows
    std::optional<long> bits;   // bits per test, whole bytes; none: the whole file
    int hand = 8;               // Poker hand size m
    std::optional<int> block;   // Universal block length L; none: the largest the file allows
    std::string report = "RESULT.DAT";
    bool write_report = true;
    bool json = false;
    bool assess = false;
    std::vector<std::string> files;        // host names, used exactly as given; "-": standard input
    bool text = false;                     // files of "0" and "1" characters
    int jobs = 1;                          // files or segments tested at once
    std::optional<int64_t> segment;        // test each file as segments of this many bytes
    std::vector<std::string> assess_from;  // JSON lines of earlier runs to assess
    std::optional<double> fail_below;      // exit status 1 below this probability
    bool quiet = false;                    // no skipped-test notices
};

// The largest file (or segment) whose bits fit one run's 32-bit bit count.
inline constexpr int64_t kLargestFile = INT32_MAX / 8;

// The name of standard input as a FILE, and as the tables and reports show it.
inline constexpr const char* kStdinArgument = "-";
inline constexpr const char* kStdinName = "(stdin)";

// Parses argv. Returns the exit status to end with when the program must stop
// here (0 after --help or --version, 2 after an error, with the message printed), or
// nullopt to go on.
std::optional<int> parse_batch_options(int argc, char** argv, BatchOptions& options);

}  // namespace quarvel

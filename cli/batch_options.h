// The command line of quarvel-batch.
#pragma once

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
    std::vector<std::string> files;  // host names, used exactly as given
};

// Parses argv. Returns the exit status to end with when the program must stop
// here (0 after --help, 2 after an error, with the message printed), or
// nullopt to go on.
std::optional<int> parse_batch_options(int argc, char** argv, BatchOptions& options);

}  // namespace quarvel

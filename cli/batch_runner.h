// Runs the chosen tests on one data file exactly as the fast track runs them,
// in this process's engine, and gives back what happened, in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/batch_options.h"
#include "engine/outcome.h"

namespace quarvel {

// The data of one job: an open file, tested from its first byte.
struct Job {
    std::string name;  // as the table and the reports show it
    int fd = -1;
    int64_t size = 0;  // bytes, when the job was made
};

struct JobEvent {
    enum class Kind : uint8_t {
        Outcome,  // a completed run
        Notice,   // a test skipped because the file is too small
        Error,    // a run that could not be made or did not complete
    };
    Kind kind = Kind::Outcome;
    TestOutcome outcome;  // Outcome
    std::string line;     // Notice and Error: one line, without "quarvel-batch: "
};

// Runs every chosen test on the job. Reports are not written here: each
// outcome carries its block.
std::vector<JobEvent> run_job(const BatchOptions& options, const Job& job);

}  // namespace quarvel

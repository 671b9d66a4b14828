// Runs the chosen tests on one data file exactly as the fast track runs them,
// in this process's engine, and gives back what happened, in order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch_options.h"
#include "engine/outcome.h"
#include "platform/file_descriptor.h"

namespace quarvel {

// The data of one job: bytes [offset, offset + size) of an open file.
struct Job {
    std::string name;  // as the table and the reports show it: FILE, or FILE[k] for a segment
    int fd = -1;
    int64_t offset = 0;
    int64_t size = 0;  // bytes, when the job was made
    // The job is all of fd, read in place; otherwise its bytes are first
    // copied to a memory file of their own.
    bool whole = true;
    FileDescriptor held{};          // fd when it is the job's own, closed with the job
    std::string error{};            // the job's data could not be had: its only event
    std::string trailing_notice{};  // a notice after the job's events; a job without
                                    // data (fd -1) carries only that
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

// The memory the job's complexity tests need to test every bit asked of them
// (the larger of the two; they run one after the other), 0 without them.
int64_t job_memory(const BatchOptions& options, const Job& job);

// Runs every chosen test on the job, telling `progress` how far each run has
// come; the complexity tests use at most `memory` when it is given. A
// complexity test that tests fewer bits than asked, for want of memory, adds a
// notice naming the file and test. Reports are not written here: each outcome
// carries its block.
std::vector<JobEvent> run_job(const BatchOptions& options, const Job& job,
                              const std::function<void(double)>& progress = nullptr,
                              std::optional<int64_t> memory = std::nullopt);

}  // namespace quarvel

// The jobs of a batch and how they run: one job per file, or per segment with
// --segment, up to --jobs at once, each on a thread of its own when more than
// one may run; their events are handed on in the order the jobs were made.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "cli/batch_inputs.h"
#include "cli/batch_runner.h"

namespace quarvel {

class JobSource {
  public:
    JobSource(const BatchOptions& options, const std::vector<DataFile>& files);

    // The next job, or nullopt when there are no more.
    std::optional<Job> next();

    // Standard input is read one segment at a time as the batch goes.
    bool streamed() const { return streamed_; }
    // Jobs and bytes in all, or nullopt while standard input is streamed.
    std::optional<int64_t> total_jobs() const;
    std::optional<int64_t> total_bytes() const;

  private:
    std::optional<Job> next_streamed(const DataFile& file);

    const BatchOptions& options_;
    const std::vector<DataFile>& files_;
    std::size_t file_ = 0;
    int64_t segment_ = 0;  // the next segment of the current file
    bool streamed_ = false;
};

// Told as the batch goes, on the calling thread: when a job starts, how far
// the one job running at a time has come, and when a job's events have been handed on.
struct JobWatcher {
    std::function<void(const Job&)> started;
    std::function<void(double fraction)> progress;
    std::function<void(const Job&)> finished;
    std::function<void()> waiting;  // about four times a second while jobs run on threads
};

// Runs every job of `source`. `take` receives each job's events in job order
// and returns false when no further job is worth running.
void run_jobs(const BatchOptions& options, JobSource& source,
              const std::function<bool(const std::vector<JobEvent>&)>& take,
              const JobWatcher& watcher);

}  // namespace quarvel

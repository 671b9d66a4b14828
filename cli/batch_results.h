// What becomes of the runs of a batch, taken in command-line order: each
// completed run's report block appended, its row or JSON line printed and its
// probability kept for the assessment; notices and errors on standard error.
#pragma once

#include <functional>
#include <vector>

#include "cli/batch_options.h"
#include "cli/batch_runner.h"
#include "cli/run_groups.h"

namespace quarvel {

class BatchResults {
  public:
    // `before_line`: called before anything is printed (the progress bar
    // makes way).
    BatchResults(
        const BatchOptions& options, int file_width, std::function<void()> before_line = [] {});

    // Prints the table header (not with --json).
    void begin();
    void take(const std::vector<JobEvent>& events);
    void error(const std::string& line);
    // The assessment of each group of runs (one test, bits and parameters),
    // with --assess over more than one file or segment; with `always`, of
    // whatever was collected.
    void finish(bool always = false);

    RunGroups& groups() { return groups_; }
    // Standard output failed: nothing more is worth running.
    bool output_failed() const { return output_failed_; }
    // 2 when a run did not complete or something could not be written; else 1
    // when --fail-below found a probability below its level; else 0.
    int status() const;

  private:
    void notice(const std::string& line);
    void output(bool written, const std::string& what);

    const BatchOptions& options_;
    int file_width_;
    std::function<void()> before_line_;
    RunGroups groups_;
    int jobs_ = 0;  // with a completed run
    bool failed_ = false, output_failed_ = false, assessed_ = false;
    double lowest_run_ = 1, lowest_fisher_ = 1;  // probabilities, for --fail-below
};

}  // namespace quarvel

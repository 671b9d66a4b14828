// What becomes of the runs of a batch, taken in command-line order: each
// completed run's report block appended, its row or JSON line printed and its
// probability kept for the assessment; notices and errors on standard error.
#pragma once

#include <array>
#include <vector>

#include "cli/batch_options.h"
#include "cli/batch_runner.h"

namespace quarvel {

class BatchResults {
  public:
    BatchResults(const BatchOptions& options, int file_width);

    // Prints the table header (not with --json).
    void begin();
    void take(const std::vector<JobEvent>& events);
    // The assessment of the probabilities taken, with --assess over several
    // runs of a test.
    void finish();

    // Standard output failed: nothing more is worth running.
    bool output_failed() const { return output_failed_; }
    // 0 when every run completed and everything was written, else 2.
    int status() const { return failed_ ? 2 : 0; }

  private:
    void error(const std::string& line);
    void output(bool written, const std::string& what);

    const BatchOptions& options_;
    int file_width_;
    std::array<std::vector<float>, kTestCount> probabilities_;
    bool failed_ = false, output_failed_ = false;
};

}  // namespace quarvel

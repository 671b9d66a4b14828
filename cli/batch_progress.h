// The progress bar of a batch on standard error, when that is a terminal:
// jobs done, bytes done and the time left.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace quarvel {

class BatchProgress {
  public:
    // `unit`: what a job is ("files" or "segments"); totals unknown while
    // standard input is streamed.
    BatchProgress(bool shown, std::string unit, std::optional<int64_t> total_jobs,
                  std::optional<int64_t> total_bytes);

    // Part of the job running in this process is done.
    void running(int64_t job_bytes, double fraction);
    // A job of `bytes` bytes is done.
    void finished(int64_t bytes);
    // Draws the bar again (the clock moves on).
    void draw();
    // Removes the bar, before a line is printed to the terminal.
    void clear();

  private:
    bool shown_;
    std::string unit_;
    std::optional<int64_t> total_jobs_, total_bytes_;
    int64_t jobs_ = 0, bytes_ = 0, partial_ = 0;
    std::size_t width_ = 0;  // of the bar last drawn
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point drawn_{};
};

}  // namespace quarvel

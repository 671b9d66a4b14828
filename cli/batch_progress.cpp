/*
 * Keeps counts of finished jobs and bytes and redraws one terminal line from them. Progress within
 * a job is held apart in partial_ until finished adds the job's full size. Each drawing starts
 * with a carriage return and remembers its width, so that the next drawing or clear can blot it
 * out.
 */
#include "cli/batch_progress.h"

#include <cstdio>

namespace quarvel {

namespace {

constexpr int kBarWidth = 24;

std::string megabytes(int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", bytes / 1e6);
    return text;
}

std::string duration(double seconds) {
    char text[32];
    // Rounds to the nearest second: 3725.4 becomes 3725 and prints as 1:02:05.
    long s = static_cast<long>(seconds + 0.5);
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

}  // namespace

BatchProgress::BatchProgress(bool shown, std::string unit, std::optional<int64_t> total_jobs,
                             std::optional<int64_t> total_bytes)
    : shown_(shown), unit_(std::move(unit)), total_jobs_(total_jobs), total_bytes_(total_bytes) {}

void BatchProgress::running(int64_t job_bytes, double fraction) {
    // Replaces the earlier figure, since the fraction counts from the start of the job.
    partial_ = static_cast<int64_t>(job_bytes * fraction);
    // The engine tells often; the terminal needs a few lines a second.
    auto now = std::chrono::steady_clock::now();
    if (now - drawn_ > std::chrono::milliseconds(100)) draw();
}

void BatchProgress::finished(int64_t bytes) {
    ++jobs_;
    bytes_ += bytes;
    // Without this reset the job's bytes would count twice, in bytes_ and in partial_.
    partial_ = 0;
    draw();
}

void BatchProgress::draw() {
    if (!shown_) return;
    drawn_ = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(drawn_ - start_).count();
    const int64_t done = bytes_ + partial_;
    std::string line = "\r";
    if (total_bytes_ && *total_bytes_ > 0) {
        const double fraction = static_cast<double>(done) / *total_bytes_;
        // Half done gives 12 of the 24 marks; the cast rounds down.
        const int filled = static_cast<int>(fraction * kBarWidth);
        line += "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] ";
    }
    line += std::to_string(jobs_);
    if (total_jobs_) line += "/" + std::to_string(*total_jobs_);
    line += " " + unit_ + ", " + megabytes(done);
    if (total_bytes_) line += "/" + megabytes(*total_bytes_);
    line += " MB, " + duration(elapsed);
    // Assumes the average speed so far: 25 of 100 bytes in 30 seconds leaves 30 * 75 / 25 = 90
    // seconds. With nothing done there is no speed to divide by.
    if (total_bytes_ && done > 0)
        line += ", " + duration(elapsed * (*total_bytes_ - done) / done) + " left";
    std::size_t width = line.size();
    // Spaces cover the end of a longer line drawn before.
    if (width < width_) line += std::string(width_ - width, ' ');
    width_ = width;
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void BatchProgress::clear() {
    // A width of 0 means no bar is on screen, so repeated calls print nothing.
    if (!shown_ || width_ == 0) return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(width_), "");
    std::fflush(stderr);
    width_ = 0;
}

}  // namespace quarvel

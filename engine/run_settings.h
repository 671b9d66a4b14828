// Settings of the test runs that are not part of the program state: each
// thread has its own, which the library's runs set for their duration.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace quarvel {

struct RunSettings {
    // Append each completed run's report to the report file.
    bool write_report = true;
    // The reading loops look at the keyboard for Esc and Alt-X.
    bool poll_keyboard = true;
    // The memory the complexity tests may use, in place of what the host has.
    std::optional<int64_t> memory;
    // Called at the progress-bar steps of every run, with the fraction done.
    std::function<void(double fraction)> progress;
    // Opens the data file of a user run in place of opening inputfilename.
    std::function<std::FILE*()> open_data;
    // Takes the reason a user run cannot be made (one line, no line end) in
    // place of printing it and waiting for a key.
    std::function<void(const std::string& why)> refusal;
};

RunSettings& run_settings();

}  // namespace quarvel

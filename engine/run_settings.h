// Settings of the test runs that are not part of the program state, for the
// command-line tool.
#pragma once

#include <functional>

struct RunSettings {
    // Append each completed run's report to the report file.
    bool write_report = true;
    // Called at the progress-bar steps of every run, with the fraction done.
    std::function<void(double fraction)> progress;
};

RunSettings& run_settings();

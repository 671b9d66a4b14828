// Korvane's command line: conversions without a window, help, and a screenshot.
#pragma once

#include <string>

#include "converter/file_conversion.h"

namespace korvane {

struct Invocation {
    enum class Mode { kWindow, kHelp, kConvert, kScreenshot, kUsageError };
    Mode mode = Mode::kWindow;
    Conversion conversion = Conversion::kTextToBinary;
    std::string input;   // file to convert, or to show in the screenshot
    std::string output;  // converted file, or the screenshot's PNG
    std::string error;   // for kUsageError
};

Invocation parse_command_line(int argc, const char* const* argv);

std::string usage_text();

// Exit status of a command-line run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 2;

// Converts as asked and returns the exit status; a failure is one line on stderr.
int run_conversion(const Invocation& invocation);

}  // namespace korvane

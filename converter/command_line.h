// Korvane's command line: conversions without a window, help, the window with a file, and
// a screenshot.
#pragma once

#include <string>

#include "converter/file_conversion.h"

namespace korvane {

struct Invocation {
    enum class Mode { kWindow, kHelp, kVersion, kConvert, kScreenshot, kUsageError };
    Mode mode = Mode::kWindow;
    Conversion conversion = Conversion::kTextToBinary;
    std::string input;     // file to convert, to open in the window or to show in the screenshot
    std::string output;    // converted file, or the screenshot's PNG
    bool as_text = false;  // the window opens input as text, not as binary
    bool dark = false;     // the window takes a dark colour scheme
    std::string error;     // for kUsageError
};

// Reads Korvane's own arguments; the options of Qt (such as -style NAME or -platform NAME)
// are passed over, for the window to take.
Invocation parse_command_line(int argc, const char* const* argv);

std::string usage_text();

// Exit status of a command-line run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 2;

// Writes text to standard output; returns the exit status, a failure said on stderr.
int print_text(const std::string& text);

// Converts as asked and returns the exit status; a failure is one line on stderr, and so
// is a warning about a text that holds almost no bits.
int run_conversion(const Invocation& invocation);

}  // namespace korvane

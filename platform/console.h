// Text printed at the text cursor over the graphics screen: written to
// standard error and, while a screen writer is installed, drawn on the surface.
#pragma once

#include <string_view>

namespace quarvel {

void console_print(std::string_view text);

// printf-style form of console_print.
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The graphics surface installs its writer while it is open; nullptr removes it.
using ConsoleScreenWriter = void (*)(std::string_view text);
void set_console_screen_writer(ConsoleScreenWriter writer);

}  // namespace quarvel

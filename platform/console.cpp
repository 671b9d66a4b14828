/*
 * Sends text to standard error and, if a writer is installed, to the screen as well; the formatted
 * form builds its text first and uses the same path.
 */
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace quarvel {

namespace {
ConsoleScreenWriter screen_writer = nullptr;
}

void console_print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    if (screen_writer) screen_writer(text);
}

void console_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so it works on a copy and args remains for the real
    // formatting.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    console_print(text);
}

void set_console_screen_writer(ConsoleScreenWriter writer) {
    screen_writer = writer;
}

}  // namespace quarvel

/*
 * Sends each text to standard error, flushed at once, and then to the screen writer if one is
 * installed; console_printf formats its arguments into a string and takes the same path.
 */
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>

#include "platform/text_format.h"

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
    const std::string text = vformat(format, args);
    va_end(args);
    console_print(text);
}

void set_console_screen_writer(ConsoleScreenWriter writer) {
    screen_writer = writer;
}

}  // namespace quarvel

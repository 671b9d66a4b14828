/*
 * Measures the text first, then prints it into a string of that length; a formatting error gives
 * an empty string.
 */
#include "platform/text_format.h"

#include <cstdio>

namespace quarvel {

std::string vformat(const char* fmt, va_list args) {
    // Printing uses up a va_list, so each pass gets its own copy.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        va_copy(copy, args);
        std::vsnprintf(text.data(), text.size() + 1, fmt, copy);
        va_end(copy);
    }
    return text;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    return text;
}

}  // namespace quarvel

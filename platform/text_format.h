// printf into a string: the whole text, however long.
#pragma once

#include <cstdarg>
#include <string>

namespace quarvel {

// The text printf would print for `fmt` and its arguments, never cut.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The same for the arguments of a variadic function; `args` is left as it was
// passed (the caller still ends it).
std::string vformat(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace quarvel

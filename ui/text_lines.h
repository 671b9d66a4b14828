// Reading the program's text files (message, help and list files) a line at
// a time, as a PC reads a file opened in text mode.
#pragma once

#include <cstddef>
#include <cstdio>

namespace quarvel {

// Reads up to `limit` - 1 characters into `line`, up to and including the
// next line end, and terminates them. A CR LF pair reads as one line end
// ("\n"), counted as one character. Returns the number of characters read
// (a NUL byte of the file counts as one), 0 when nothing could be read.
std::size_t read_text_line(std::FILE* file, char* line, std::size_t limit);

// The length of `line` without its line end.
std::size_t text_length(const char* line);

}  // namespace quarvel

// Data files of "0" and "1" characters read into memory files, and the check
// that a binary file does not look like one.
#pragma once

#include <cstdint>
#include <string>

namespace quarvel {

struct TextBits {
    int fd = -1;            // a memory file of the packed bytes
    int64_t size = 0;       // bytes
    int64_t left_over = 0;  // bits at the end that do not fill a byte (left out)
};

// Reads the text of `name` from `fd` to its end, or until its bits pass
// `limit` bytes (which the caller then refuses). Blanks between the digits
// are ignored. Returns an error line naming the file, line and column of any
// other character, or an empty string.
std::string read_text_bits(const std::string& name, int fd, int64_t limit, TextBits& bits);

// True when the `size` bytes of `fd` are only "0", "1" and blanks.
bool looks_like_text(int fd, int64_t size);

}  // namespace quarvel

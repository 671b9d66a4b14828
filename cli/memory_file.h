// Files held in memory (memfd): the data of standard input, of text files and
// of segments, which the tests read like any data file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quarvel {

// A new, empty memory file, or -1 with errno set.
int make_memory_file();

// Writes all of `bytes` to `fd`; false with errno set when it cannot.
bool write_all(int fd, std::string_view bytes);

// Reads up to `size` bytes from `fd` (at `offset`, or from its current position
// when `offset` is negative) into `out`, which is resized to what was read.
// False with errno set on a read error.
bool read_up_to(int fd, int64_t offset, int64_t size, std::string& out);

// A memory file holding bytes [offset, offset + size) of `fd`; -1 with errno
// set when the bytes cannot be read or held.
int copy_to_memory(int fd, int64_t offset, int64_t size);

}  // namespace quarvel

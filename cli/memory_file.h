// Files held in memory (memfd): the data of standard input, of text files and
// of segments, which the tests read like any data file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string_view>

namespace quarvel {

// A new, empty memory file, or -1 with errno set.
int make_memory_file();

// Writes all of `bytes` to `fd`; false with errno set when it cannot.
bool write_all(int fd, std::string_view bytes);

// Reads into `buffer` until it is full or `fd` ends, at `offset` or, when
// `offset` is negative, from the current position. Returns the bytes read, or
// -1 with errno set on a read error.
ssize_t read_full(int fd, int64_t offset, char* buffer, std::size_t size);

// Appends up to `size` bytes of `in` (at `offset`, or from its current
// position when `offset` is negative) to `out`. Returns the bytes copied, fewer
// when `in` ends, or -1 with errno set.
int64_t copy_bytes(int in, int64_t offset, int64_t size, int out);

// Gives a pipe a buffer large enough that its writer seldom waits for the
// reader (nothing for anything else).
void widen_pipe(int fd);

}  // namespace quarvel

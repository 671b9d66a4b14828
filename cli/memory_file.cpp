/*
 * These helpers hide the short counts and interrupted calls of the system's I/O, so that callers
 * see either a full transfer, an end of input or an error. copy_bytes tries splice when reading
 * from the current position and otherwise copies blocks with read_full and write_all.
 */
#include "cli/memory_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace quarvel {

void widen_pipe(int fd) {
    // Beyond /proc/sys/fs/pipe-max-size the call fails and the pipe stays as it is.
    ::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
}

int make_memory_file() {
    return ::memfd_create("quarvel-batch", MFD_CLOEXEC);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a failure; retrying it could loop forever.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

ssize_t read_full(int fd, int64_t offset, char* buffer, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        // pread leaves the descriptor's position alone, while read moves it on.
        ssize_t n = offset < 0
                        ? ::read(fd, buffer + got, size - got)
                        : ::pread(fd, buffer + got, size - got, offset + static_cast<int64_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

int64_t copy_bytes(int in, int64_t offset, int64_t size, int out) {
    int64_t done = 0;
    // From a pipe the kernel moves the bytes itself.
    while (offset < 0 && done < size) {
        ssize_t n = ::splice(in, nullptr, out, nullptr,
                             static_cast<std::size_t>(std::min<int64_t>(size - done, 1 << 20)), 0);
        if (n < 0 && errno == EINTR) continue;
        // Falling back is only right before the first byte has moved; a later EINVAL is returned
        // as an error.
        if (n < 0 && done == 0 && errno == EINVAL) break;  // not a pipe: copied below
        if (n < 0) return -1;
        if (n == 0) return done;
        done += n;
    }
    if (done == size) return done;
    std::vector<char> block(std::min<int64_t>(size, 1 << 20));
    while (done < size) {
        // The last request is cut to what remains: 2.5 MiB is asked for as 1 MiB, 1 MiB and 512
        // KiB.
        std::size_t want = static_cast<std::size_t>(std::min<int64_t>(block.size(), size - done));
        ssize_t n = read_full(in, offset < 0 ? -1 : offset + done, block.data(), want);
        if (n < 0 || !write_all(out, std::string_view(block.data(), static_cast<std::size_t>(n))))
            return -1;
        done += n;
        // read_full stops short only at the end of the input, so there is nothing left to ask for.
        if (static_cast<std::size_t>(n) < want) break;
    }
    return done;
}

}  // namespace quarvel

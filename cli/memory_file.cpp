#include "cli/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quarvel {
namespace {
constexpr int64_t kBlock = 1 << 20;
}

int make_memory_file() {
    return ::memfd_create("quarvel-batch", MFD_CLOEXEC);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool read_up_to(int fd, int64_t offset, int64_t size, std::string& out) {
    out.resize(static_cast<std::size_t>(size));
    int64_t got = 0;
    while (got < size) {
        ssize_t n = offset < 0 ? ::read(fd, out.data() + got, size - got)
                               : ::pread(fd, out.data() + got, size - got, offset + got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += n;
    }
    out.resize(static_cast<std::size_t>(got));
    return true;
}

int copy_to_memory(int fd, int64_t offset, int64_t size) {
    int copy = make_memory_file();
    if (copy < 0) return -1;
    std::string block;
    for (int64_t done = 0; done < size;) {
        int64_t want = std::min(kBlock, size - done);
        if (!read_up_to(fd, offset + done, want, block) || !write_all(copy, block)) {
            ::close(copy);
            return -1;
        }
        if (static_cast<int64_t>(block.size()) < want) break;  // the file was shortened
        done += want;
    }
    return copy;
}

}  // namespace quarvel

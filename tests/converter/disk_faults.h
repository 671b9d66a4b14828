// A file system without space reservation and with a full disk, for the in-place writes of
// a scope.
#pragma once

#include <cerrno>

#include "converter/file_io.h"

namespace korvane::testing {

// Makes the in-place writes of the scope see a file system that cannot reserve room (as
// ext2) and whose disk is full once a file would pass room bytes.
class DiskWithoutReservation {
  public:
    explicit DiskWithoutReservation(off_t room) : saved_(disk_calls()) {
        room_ = room;
        disk_calls().reserve = [](int, off_t) {
            errno = EOPNOTSUPP;
            return -1;
        };
        disk_calls().pwrite = [](int fd, const void* data, size_t size, off_t offset) -> ssize_t {
            if (offset + static_cast<off_t>(size) > room_) {
                errno = ENOSPC;
                return -1;
            }
            return ::pwrite(fd, data, size, offset);
        };
    }
    ~DiskWithoutReservation() { disk_calls() = saved_; }

  private:
    static inline off_t room_ = 0;
    DiskCalls saved_;
};

}  // namespace korvane::testing

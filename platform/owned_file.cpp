/*
 * Closes streams, clearing the stored pointer before fclose so that none is closed twice.
 */
#include "platform/owned_file.h"

namespace quarvel {

OwnedFile& OwnedFile::operator=(OwnedFile&& other) noexcept {
    // Without this test, self-assignment would close the stream and keep nothing.
    if (this != &other) {
        close();
        file_ = std::exchange(other.file_, nullptr);
    }
    return *this;
}

bool OwnedFile::close() {
    std::FILE* file = std::exchange(file_, nullptr);
    return !file || std::fclose(file) == 0;
}

void close_handle(std::FILE*& handle) {
    if (handle) std::fclose(std::exchange(handle, nullptr));
}

}  // namespace quarvel

#include "converter/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>

namespace korvane {

namespace {

std::string system_reason(int error) {
    return std::strerror(error);
}

[[noreturn]] void fail(const char* action, const std::string& path, int error) {
    throw FileError(action, path, system_reason(error));
}

// The file a write to path lands in: the target of a symbolic link, else path itself.
std::string resolve_target(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string random_suffix() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(8, ' ');
    for (char& c : suffix) c = kLetters[pick(engine)];
    return suffix;
}

}  // namespace

FileError::FileError(std::string action, std::string path, std::string reason)
    : std::runtime_error("cannot " + action + " '" + path + "': " + reason),
      action_(std::move(action)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

InputFile::InputFile(std::string path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) fail("open", path_, errno);
    struct stat st {};
    if (fstat(fd_, &st) != 0) {
        const int error = errno;
        ::close(fd_);
        fail("open", path_, error);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fail("open", path_, EISDIR);
    }
    size_ = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
}

InputFile::~InputFile() {
    ::close(fd_);
}

std::size_t InputFile::read(std::span<std::uint8_t> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t n = ::read(fd_, buffer.data() + filled, buffer.size() - filled);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("read", path_, errno);
        }
        filled += static_cast<std::size_t>(n);
    }
    return filled;
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)), target_(resolve_target(path_)) {
    const std::string stem = folder_of(target_) + "/." + name_of(target_) + ".";
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_path_ = stem + random_suffix();
        fd_ = ::open(temp_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) fail("create", path_, errno);
    }
    if (fd_ < 0) fail("create", path_, EEXIST);
    struct stat existing {};
    if (stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        // Best effort: a file owned by someone else keeps the creator's permissions.
        (void)fchmod(fd_, existing.st_mode & 07777);
    }
}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temp_path_.c_str());
    fd_ = -1;
}

void OutputFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            discard();
            fail("write", path_, error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void OutputFile::commit() {
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp_path_.c_str());
        fail("write", path_, error);
    }
    if (::rename(temp_path_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp_path_.c_str());
        fail("replace", path_, error);
    }
}

}  // namespace korvane

/*
 * Input is read from regular files only, and output goes one of three ways that the OutputFile
 * constructor picks: a temporary file renamed over the target, an unnamed file copied into the
 * target, or direct writes to a pipe or device. write() fills whichever was chosen and commit()
 * makes the result final; without it the destructor discards the pending data. Temporary files are
 * also listed in global slots, from which the signal handler removes them before the program ends.
 */
#include "converter/file_io.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace korvane {

namespace {

[[noreturn]] void fail(const char* action, const std::string& path, int error) {
    throw FileError(action, path, std::strerror(error));
}

// The file a write to path lands in: the target of a symbolic link, else path itself.
std::string resolve_target(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    // A link whose target cannot be resolved falls back to its own path.
    if (realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // The root keeps its slash: "/a" gives "/", "/x/y" gives "/x", and a bare "a" gives "." above.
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
    // The array holds 62 letters and digits and a terminating zero, so the last index to pick is
    // 63 - 2 = 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(8, ' ');
    for (char& c : suffix) c = kLetters[pick(engine)];
    return suffix;
}

// Writes all of bytes to fd at offset, or at the file position when offset is -1.
// Returns 0, or the error.
int write_all(int fd, std::string_view bytes, off_t offset = -1) {
    while (!bytes.empty()) {
        const ssize_t n = offset < 0 ? ::write(fd, bytes.data(), bytes.size())
                                     : ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        // pwrite does not move the file position, so the offset has to follow by hand.
        if (offset >= 0) offset += n;
    }
    return 0;
}

// The temporary files that signals remove, in slots a signal handler can read.
struct TempSlot {
    // Reserves the slot for one file, while ready says that path is complete. The handler looks
    // only at ready, so it does not read a path that is still being copied.
    std::atomic<bool> taken{false};
    std::atomic<bool> ready{false};
    char path[PATH_MAX] = {};
};
constexpr int kTempSlots = 16;
TempSlot temp_slots[kTempSlots];

// Steps under way that a signal must not cut short, and a signal that arrived during one.
std::atomic<int> held_steps{0};
std::atomic<int> deferred_signal{0};

int register_temp(const std::string& path) {
    // A result of -1, for a path too long or no free slot, is not an error: the file is used all
    // the same, but a signal will not remove it.
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kTempSlots; ++i) {
        bool expected = false;
        if (!temp_slots[i].taken.compare_exchange_strong(expected, true)) continue;
        std::memcpy(temp_slots[i].path, path.c_str(), path.size() + 1);
        temp_slots[i].ready = true;
        return i;
    }
    return -1;
}

void unregister_temp(int slot) {
    if (slot < 0) return;
    // Withdrawn before the slot is released; in the other order a new owner could be writing path
    // while ready still holds.
    temp_slots[slot].ready = false;
    temp_slots[slot].taken = false;
}

// Async-signal-safe: removes the registered files, then ends the program by sig.
[[noreturn]] void end_by_signal(int sig) {
    for (TempSlot& slot : temp_slots) {
        if (slot.ready) ::unlink(slot.path);
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    // A signal is blocked while its own handler runs, so raise() would stay pending without this.
    // The default action then ends the program with the signal visible to its parent; the _exit is
    // a fallback, 143 for SIGTERM (15).
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);
}

void on_signal(int sig) {
    if (held_steps.load() > 0) {
        // Only the latest signal is kept; the last SignalsHeld to end acts on it.
        deferred_signal = sig;
        return;
    }
    end_by_signal(sig);
}

// Holds the signals back while a temporary file is created and registered, or while a
// commit writes the target.
class SignalsHeld {
  public:
    SignalsHeld() { ++held_steps; }
    ~SignalsHeld() {
        // Holds may overlap, so only the one that brings the count to zero delivers the deferred
        // signal. In that case the destructor does not return.
        if (--held_steps != 0) return;
        if (const int sig = deferred_signal.exchange(0)) end_by_signal(sig);
    }
};

// An unnamed file in the temporary folder, open for reading and writing.
int create_unnamed_file() {
    const char* dir = std::getenv("TMPDIR");
    const std::string folder = dir && *dir ? dir : "/tmp";
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string pattern = folder + "/.korvane-XXXXXX";
    // For file systems without O_TMPFILE: a named file is made and its name removed at once, which
    // leaves the same kind of nameless file.
    fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) fail("create", "a temporary file in " + folder, errno);
    ::unlink(pattern.c_str());
    return fd;
}

}  // namespace

// The message is built in the base class, which is initialized first, so the strings are still
// whole there and are moved into the members only afterwards.
FileError::FileError(std::string action, std::string path, std::string reason)
    : std::runtime_error("cannot " + action + " '" + path + "': " + reason),
      action_(std::move(action)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

InputFile::InputFile(std::string path) : path_(std::move(path)) {
    // Not blocking, so that opening a pipe does not wait for a writer.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) fail("open", path_, errno);
    struct stat st {};
    if (fstat(fd_, &st) != 0) {
        // Saved because close() may change errno. The close is needed since a constructor that
        // throws gets no destructor call.
        const int error = errno;
        ::close(fd_);
        fail("open", path_, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        if (S_ISDIR(st.st_mode)) fail("open", path_, EISDIR);
        throw FileError("open", path_, "not a regular file");
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
}

InputFile::~InputFile() {
    ::close(fd_);
}

// Keeps reading until the buffer is full or the file ends, so with a buffer that is not empty, 0
// means the end.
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

OutputFile::OutputFile(std::string path, std::function<bool()> stop)
    : path_(std::move(path)), target_(resolve_target(path_)), stop_(std::move(stop)) {
    struct stat st {};
    const bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) fail("replace", path_, EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        open_direct();
        return;
    }
    // Renaming over a file with several hard links would detach this name from the others, so such
    // a file is rewritten in place instead.
    if (!exists || st.st_nlink == 1) {
        const int keep_mode = exists ? static_cast<int>(st.st_mode & 07777) : -1;
        // False means that the folder refuses new files. An existing target can still be rewritten
        // in place; a missing one cannot, and that is the error.
        if (create_beside(keep_mode)) return;
        if (!exists) fail("create", path_, errno);
    }
    open_in_place();
}

bool OutputFile::create_beside(int keep_mode) {
    // Covers creation and registration together, so that a signal cannot end the program while the
    // file exists but is in no slot.
    SignalsHeld held;
    const std::string stem = folder_of(target_) + "/." + name_of(target_) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_path_ = stem + random_suffix();
        // O_EXCL refuses a name already in use, so another file is never opened by mistake; the
        // loop then tries a new suffix. The temporary file sits in the target's folder because
        // rename() works only within one file system.
        fd_ = ::open(temp_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) break;
        if (errno == EACCES || errno == EPERM || errno == EROFS) return false;
        if (errno != EEXIST) fail("create", path_, errno);
    }
    if (fd_ < 0) fail("create", path_, EEXIST);
    mode_ = Mode::kReplace;
    temp_slot_ = register_temp(temp_path_);
    // Best effort: a file owned by someone else keeps the creator's permissions.
    if (keep_mode >= 0) (void)fchmod(fd_, static_cast<mode_t>(keep_mode));
    return true;
}

void OutputFile::open_in_place() {
    // Also keeps discard() from unlinking temp_path_, which may still hold the name that
    // create_beside was refused.
    mode_ = Mode::kInPlace;
    // Opened without truncation: the old contents stay until commit() copies the new ones over
    // them.
    target_fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (target_fd_ < 0) fail("open", path_, errno);
    try {
        fd_ = create_unnamed_file();
    } catch (...) {
        ::close(target_fd_);
        // The constructor is still running, so the destructor will not close this descriptor.
        target_fd_ = -1;
        throw;
    }
}

void OutputFile::open_direct() {
    mode_ = Mode::kDirect;
    // Without a stop function nothing could interrupt a wait, so the open and later writes simply
    // block.
    if (!stop_) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) fail("open", path_, errno);
        return;
    }
    // A pipe without a reader refuses a non-blocking open: try again until one comes.
    for (;;) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0) return;
        if (errno != ENXIO && errno != EINTR) fail("open", path_, errno);
        if (stop_()) throw Stopped();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void OutputFile::wait_for(short events) {
    pollfd p{fd_, events, 0};
    // Zero means that 50 ms passed without the event, the moment to ask stop_. Any other result,
    // an error included, returns to the write, which tries again and reports what is wrong.
    while (::poll(&p, 1, 50) == 0) {
        if (stop_()) throw Stopped();
    }
}

OutputFile::~OutputFile() {
    discard();
}

// Can be called repeatedly: each resource is reset to its empty value, so the destructor finds
// nothing to do after a commit or a failed write. The file is unlinked before its slot is given
// up, so a signal in between still finds it listed.
void OutputFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    if (target_fd_ >= 0) ::close(target_fd_);
    if (mode_ == Mode::kReplace && !temp_path_.empty()) ::unlink(temp_path_.c_str());
    unregister_temp(temp_slot_);
    fd_ = target_fd_ = temp_slot_ = -1;
    temp_path_.clear();
}

void OutputFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            // Only direct outputs opened with a stop function are non-blocking, so a full pipe
            // leads here and waits for room.
            if (errno == EAGAIN && mode_ == Mode::kDirect) {
                wait_for(POLLOUT);
                continue;
            }
            const int error = errno;
            discard();
            fail("write", path_, error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        written_ += static_cast<std::uint64_t>(n);
    }
}

void OutputFile::copy_into_target() {
    // Reserving the room first makes a full disk fail before a byte of the old
    // contents is overwritten.
    if (written_ > 0 &&
        fallocate(target_fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(written_)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        // KEEP_SIZE leaves the file's visible length alone, so a failure here changes nothing in
        // the old contents. A file system that cannot reserve room is let through, and a full disk
        // then shows up only during the copy.
        fail("write", path_, errno);
    }
    std::vector<char> block(1 << 20);
    off_t offset = 0;
    for (;;) {
        // Reads from an explicit offset, because the position of fd_ stands at the end after the
        // writes.
        const ssize_t n = ::pread(fd_, block.data(), block.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("write", path_, errno);
        if (n == 0) break;
        if (const int error = write_all(target_fd_, std::string_view(block.data(), n), offset)) {
            fail("write", path_, error);
        }
        offset += n;
    }
    // Cuts off what remains of longer old contents: 6 new bytes over 10 old ones leave a file of
    // 6. It comes last, so the old tail survives until the copy is complete.
    if (ftruncate(target_fd_, offset) != 0) fail("write", path_, errno);
}

// Makes the written data the target's contents, with signals held so that they cannot cut the step
// short. Errors are saved before discard(), whose system calls may change errno.
void OutputFile::commit() {
    SignalsHeld held;
    switch (mode_) {
        case Mode::kReplace: {
            // Set to -1 first, so that discard() does not close the descriptor twice. Closing
            // before the rename lets a late write error surface while the old target is still in
            // place.
            const int fd = std::exchange(fd_, -1);
            if (::close(fd) != 0) {
                const int error = errno;
                discard();
                fail("write", path_, error);
            }
            if (::rename(temp_path_.c_str(), target_.c_str()) != 0) {
                const int error = errno;
                discard();
                fail("replace", path_, error);
            }
            // The temporary name no longer exists after the rename; clearing it keeps the
            // discard() below from unlinking that path.
            temp_path_.clear();
            break;
        }
        case Mode::kInPlace:
            try {
                copy_into_target();
            } catch (...) {
                discard();
                throw;
            }
            if (::close(std::exchange(target_fd_, -1)) != 0) {
                const int error = errno;
                discard();
                fail("write", path_, error);
            }
            break;
        case Mode::kDirect:
            if (::close(std::exchange(fd_, -1)) != 0) fail("write", path_, errno);
            break;
    }
    // Gives back what is left: the temporary file's slot, or the descriptor of the unnamed file.
    discard();
}

void remove_temporary_files_on_signals() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    // Interrupted calls that can be restarted go on after a deferred signal, so a held step is
    // less likely to see EINTR.
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

}  // namespace korvane

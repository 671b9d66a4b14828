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

// The file a write to path lands in: where its symbolic links lead, also when the last
// one names a file that does not exist yet (which the write creates, as the shell's ">"
// does), else path itself.
std::string resolve_target(const std::string& path) {
    std::string at = path;
    for (int links = 0; links <= 40; ++links) {
        struct stat st {};
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::string next(PATH_MAX, '\0');
        const ssize_t n = readlink(at.c_str(), next.data(), next.size());
        if (n < 0) fail("open", path, errno);
        next.resize(static_cast<std::size_t>(n));
        at = next.starts_with('/') ? next : folder_of(at) + "/" + next;
    }
    fail("open", path, ELOOP);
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

// The standard descriptors the program was started without.
std::atomic<bool> standard_closed[3];

// A descriptor's number in text, or -1.
int descriptor_number(std::string_view text) {
    if (text.empty() || text.size() > 9) return -1;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// A duplicate of the descriptor fd, named path; refuses one that is closed.
int duplicate_descriptor(int fd, const std::string& path, const char* action) {
    if (fd < 3 && standard_closed[fd]) fail(action, path, EBADF);
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (copy < 0) fail(action, path, errno);
    return copy;
}

int reserve_with_fallocate(int fd, off_t length) {
    return fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length);
}

}  // namespace

int named_descriptor(const std::string& path, int standard) {
    if (path == "-") return standard;
    if (path == "/dev/stdin") return 0;
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.starts_with(prefix)) return descriptor_number(path.substr(prefix.size()));
    }
    return -1;
}

void guard_standard_descriptors() {
    for (int fd = 0; fd < 3; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        standard_closed[fd] = true;
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            ::close(null);
        }
    }
}

bool is_write_protected(const std::string& path) {
    if (named_descriptor(path, 1) >= 0) return false;
    std::string target;
    try {
        target = resolve_target(path);
    } catch (const FileError&) {
        return false;
    }
    struct stat st {};
    return stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

DiskCalls& disk_calls() {
    static DiskCalls calls{reserve_with_fallocate, ::pwrite};
    return calls;
}

// The message is built in the base class, which is initialized first, so the strings are still
// whole there and are moved into the members only afterwards.
FileError::FileError(std::string action, std::string path, std::string reason)
    : std::runtime_error("cannot " + action + " '" + path + "': " + reason),
      action_(std::move(action)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

InputFile::InputFile(std::string path) : path_(std::move(path)) {
    const int named = named_descriptor(path_, 0);
    // Not blocking, so that opening a pipe does not wait for a writer.
    fd_ = named >= 0 ? duplicate_descriptor(named, path_, "open")
                     : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) fail("open", path_, errno);
    struct stat st {};
    if (fstat(fd_, &st) != 0) {
        const int error = errno;
        ::close(fd_);
        fail("open", path_, error);
    }
    if (named >= 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) return;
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

OutputFile::OutputFile(std::string path, OutputOptions options)
    : path_(std::move(path)), options_(std::move(options)) {
    if (const int named = named_descriptor(path_, 1); named >= 0) {
        open_descriptor(named);
        return;
    }
    target_ = resolve_target(path_);
    struct stat st {};
    const bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) fail("replace", path_, EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        open_direct();
        return;
    }
    if (exists && !options_.replace_write_protected && is_write_protected(target_)) {
        fail("replace", path_, EACCES);
    }
    if (!exists || st.st_nlink == 1) {
        if (create_beside(exists ? &st : nullptr)) return;
        if (!exists) fail("create", path_, errno);
    }
    open_in_place();
}

bool OutputFile::create_beside(const struct ::stat* old) {
    SignalsHeld held;
    // The temporary name adds ten bytes to the file's: a long name is cut to leave room.
    constexpr std::size_t kLongestStem = NAME_MAX - 10;
    const std::string stem =
        folder_of(target_) + "/." + name_of(target_).substr(0, kLongestStem) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_path_ = stem + random_suffix();
        fd_ = ::open(temp_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) break;
        if (errno == EACCES || errno == EPERM || errno == EROFS) return false;
        if (errno != EEXIST) fail("create", path_, errno);
    }
    if (fd_ < 0) fail("create", path_, EEXIST);
    mode_ = Mode::kReplace;
    temp_slot_ = register_temp(temp_path_);
    if (old) {
        // Best effort: only the owner and root may give a file away, and a file owned by
        // someone else keeps the creator's permissions.
        if (fchown(fd_, old->st_uid, old->st_gid) != 0) (void)fchown(fd_, -1, old->st_gid);
        (void)fchmod(fd_, old->st_mode & 07777);
    }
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

void OutputFile::open_descriptor(int fd) {
    mode_ = Mode::kDescriptor;
    fd_ = duplicate_descriptor(fd, path_, "write");
    // Waiting on a pipe needs a descriptor that does not block; the flag belongs to the
    // open file, which the shell shares, so it is only read here.
    const int flags = fcntl(fd_, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
        discard();
        fail("write", path_, EBADF);
    }
}

void OutputFile::refuse_input(const InputFile& in) const {
    if (mode_ != Mode::kDescriptor) return;
    struct stat out {};
    struct stat input {};
    if (fstat(fd_, &out) == 0 && fstat(in.descriptor(), &input) == 0 && S_ISREG(out.st_mode) &&
        out.st_dev == input.st_dev && out.st_ino == input.st_ino) {
        throw FileError("write", path_, "it is the file being converted");
    }
}

void OutputFile::open_direct() {
    mode_ = Mode::kDirect;
    if (!options_.stop) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) fail("open", path_, errno);
        return;
    }
    // A pipe without a reader refuses a non-blocking open: try again until one comes.
    for (;;) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0) return;
        if (errno != ENXIO && errno != EINTR) fail("open", path_, errno);
        if (options_.stop()) throw Stopped();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void OutputFile::wait_for(short events) {
    pollfd p{fd_, events, 0};
    while (::poll(&p, 1, options_.stop ? 50 : -1) == 0) {
        if (options_.stop()) throw Stopped();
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
            if (errno == EAGAIN && (mode_ == Mode::kDirect || mode_ == Mode::kDescriptor)) {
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
    const DiskCalls& disk = disk_calls();
    const auto fail_write = [this](int error) { fail("write", path_, error); };
    // Copies [from, to) of the new contents over the target.
    std::vector<char> block(1 << 20);
    const auto copy = [&](off_t from, off_t to) {
        for (off_t offset = from; offset < to;) {
            const auto want = static_cast<std::size_t>(std::min<off_t>(block.size(), to - offset));
            const ssize_t n = ::pread(fd_, block.data(), want, offset);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) fail_write(n < 0 ? errno : EIO);
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = disk.pwrite(target_fd_, block.data() + done,
                                              static_cast<std::size_t>(n - done), offset + done);
                if (w < 0 && errno == EINTR) continue;
                if (w < 0) return errno;
                done += w;
            }
            offset += n;
        }
        return 0;
    };
    const auto size = static_cast<off_t>(written_);
    // Reserving the room first makes a full disk fail before a byte of the old
    // contents is overwritten.
    if (size > 0 && disk.reserve(target_fd_, size) != 0) {
        if (errno != EOPNOTSUPP && errno != ENOSYS) fail_write(errno);
        // No reservation here: the room is proven by writing the part beyond the old end
        // first, which takes back nothing of the old contents if it fails. The old part is
        // overwritten in blocks the file already holds, so the file must have no holes.
        struct stat st {};
        if (fstat(target_fd_, &st) != 0) fail_write(errno);
        const off_t old_size = st.st_size;
        if (static_cast<off_t>(st.st_blocks) * 512 < std::min(old_size, size)) {
            throw FileError("write", path_,
                            "the file has holes and this file system cannot reserve room for "
                            "the new contents");
        }
        if (size > old_size) {
            if (const int error = copy(old_size, size)) {
                (void)ftruncate(target_fd_, old_size);
                fail_write(error);
            }
        }
        if (const int error = copy(0, std::min(old_size, size))) fail_write(error);
    } else if (const int error = copy(0, size)) {
        fail_write(error);
    }
    if (ftruncate(target_fd_, size) != 0) fail_write(errno);
}

void OutputFile::commit() {
    SignalsHeld held;
    switch (mode_) {
        case Mode::kReplace: {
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
        case Mode::kDescriptor:
            if (::close(std::exchange(fd_, -1)) != 0) fail("write", path_, errno);
            break;
    }
    discard();
}

void remove_temporary_files_on_signals() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
    // A file size limit makes the write fail and be reported instead of ending the program.
    signal(SIGXFSZ, SIG_IGN);
}

}  // namespace korvane

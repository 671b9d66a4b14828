// Files read and written in blocks. An output file takes the place of its target only
// when it is complete; a failed or abandoned output leaves the target as it was.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvane {

// A file operation that failed: what was done, to which file, and the system's reason.
class FileError : public std::runtime_error {
  public:
    FileError(std::string action, std::string path, std::string reason);

    const std::string& action() const { return action_; }
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string action_;
    std::string path_;
    std::string reason_;
};

// Thrown by an output whose stop request came true while it waited on a pipe.
class Stopped : public std::exception {
  public:
    const char* what() const noexcept override { return "stopped"; }
};

// The descriptor a name stands for: "-" (standard input or output, as asked), /dev/stdin,
// /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N; -1 for any other name.
int named_descriptor(const std::string& path, int standard);

// Notes which of the standard descriptors the program was started without and puts
// /dev/null in their place, so that no file opened later takes their numbers. Reading or
// writing a closed one fails with "Bad file descriptor".
void guard_standard_descriptors();

// True when path (or the file a symbolic link there leads to) is a regular file the user
// may not write to, such as a file of mode 0444: the shell's ">" refuses it.
bool is_write_protected(const std::string& path);

// The calls through which an output written in place takes room on the disk. Tests put
// their own here to stand for a file system without reservation or without room.
struct DiskCalls {
    int (*reserve)(int fd, off_t length);  // 0, or -1 with errno set
    ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t offset);
};
DiskCalls& disk_calls();

class InputFile {
  public:
    // Opens path for reading; anything but a regular file is refused. A descriptor's name
    // reads that descriptor, which may also be a pipe.
    explicit InputFile(std::string path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to buffer.size() bytes and returns how many were read, 0 at the end.
    std::size_t read(std::span<std::uint8_t> buffer);

    // Size of the file when it was opened; 0 for a pipe.
    std::uint64_t size() const { return size_; }

    int descriptor() const { return fd_; }

  private:
    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

struct OutputOptions {
    // Asked while the output waits for a pipe's reader or room in the pipe; when it returns
    // true the operation throws Stopped.
    std::function<bool()> stop;
    // Replace a write-protected file (the user confirmed it) instead of refusing it.
    bool replace_write_protected = false;
};

class OutputFile {
  public:
    // Starts the new contents of path; symbolic links at path are followed, also to a
    // file that does not exist yet.
    // - A new file, or a regular file with one link whose folder takes new files: written
    //   to a temporary file beside it, which replaces it on commit() (permissions, owner
    //   and group kept).
    // - Any other regular file (more links, a folder that is not writable): the new
    //   contents are kept in an unnamed file in the temporary folder and written over
    //   the file itself on commit(), once the room for them is proven; a failure leaves
    //   the old contents.
    // - A pipe or device: written directly.
    // - A descriptor's name (see named_descriptor): written to that descriptor at its
    //   position, appending when it was opened for appending.
    // A write-protected regular file is refused unless the options allow it.
    explicit OutputFile(std::string path, OutputOptions options = {});
    // Without a commit the target is left as it was (a pipe or device keeps what was
    // written to it).
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);

    // Puts the complete contents in place of the target. SIGINT and SIGTERM wait until
    // this is done.
    void commit();

    // Refuses, before anything is written, an output that would land in the file that in
    // reads (a descriptor naming it).
    void refuse_input(const InputFile& in) const;

  private:
    enum class Mode { kReplace, kInPlace, kDirect, kDescriptor };

    // Creates the temporary file beside the target; false when the folder takes no new
    // files. old: the file it replaces, whose permissions, owner and group it takes.
    bool create_beside(const struct ::stat* old);
    void open_in_place();
    void open_direct();
    void open_descriptor(int fd);
    void wait_for(short events);
    void copy_into_target();
    void discard();

    std::string path_;
    std::string target_;
    OutputOptions options_;
    Mode mode_ = Mode::kReplace;
    std::string temp_path_;  // kReplace: the file beside the target
    int temp_slot_ = -1;     // kReplace: its entry among the files removed on signals
    int fd_ = -1;            // where write() goes
    int target_fd_ = -1;     // kInPlace: the target, opened for writing
    std::uint64_t written_ = 0;
};

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files of unfinished outputs
// before they end the program, and makes a write beyond the file size limit an error
// (SIGXFSZ ignored).
void remove_temporary_files_on_signals();

}  // namespace korvane

// Files read and written in blocks. An output file takes the place of its target only
// when it is complete; a failed or abandoned output leaves the target as it was.
#pragma once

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

class InputFile {
  public:
    // Opens path for reading; anything but a regular file is refused.
    explicit InputFile(std::string path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to buffer.size() bytes and returns how many were read, 0 at the end.
    std::size_t read(std::span<std::uint8_t> buffer);

    // Size of the file when it was opened.
    std::uint64_t size() const { return size_; }

  private:
    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

class OutputFile {
  public:
    // Starts the new contents of path; a symbolic link at path is followed.
    // - A new file, or a regular file with one link whose folder takes new files: written
    //   to a temporary file beside it, which replaces it on commit() (permissions kept).
    // - Any other regular file (more links, a folder that is not writable): the new
    //   contents are kept in an unnamed file in the temporary folder and written over
    //   the file itself on commit(), after its room is reserved.
    // - A pipe or device: written directly.
    // stop, when given, is asked while the output waits for a pipe's reader or room in
    // the pipe; when it returns true the operation throws Stopped.
    explicit OutputFile(std::string path, std::function<bool()> stop = {});
    // Without a commit the target is left as it was (a pipe or device keeps what was
    // written to it).
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);

    // Puts the complete contents in place of the target. SIGINT and SIGTERM wait until
    // this is done.
    void commit();

  private:
    enum class Mode { kReplace, kInPlace, kDirect };

    // Creates the temporary file beside the target; false when the folder takes no new
    // files. keep_mode: the permissions to give it, or -1.
    bool create_beside(int keep_mode);
    void open_in_place();
    void open_direct();
    void wait_for(short events);
    void copy_into_target();
    void discard();

    std::string path_;
    std::string target_;
    std::function<bool()> stop_;
    Mode mode_ = Mode::kReplace;
    std::string temp_path_;  // kReplace: the file beside the target
    int temp_slot_ = -1;     // kReplace: its entry among the files removed on signals
    int fd_ = -1;            // where write() goes
    int target_fd_ = -1;     // kInPlace: the target, opened for writing
    std::uint64_t written_ = 0;
};

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files of unfinished outputs
// before they end the program.
void remove_temporary_files_on_signals();

}  // namespace korvane

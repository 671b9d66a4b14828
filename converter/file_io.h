// Files read and written in blocks. An output file is written to a temporary file
// in the same folder and takes the place of the target only when it is complete.
#pragma once

#include <cstdint>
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

class InputFile {
  public:
    // Opens path for reading; a folder is refused.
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
    // Starts a new file that will replace path on commit(); a symbolic link at path
    // is followed, and an existing file's permissions are kept.
    explicit OutputFile(std::string path);
    // Without a commit the target is left as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);

    // Puts the complete file in place of the target.
    void commit();

  private:
    void discard();

    std::string path_;
    std::string target_;
    std::string temp_path_;
    int fd_ = -1;
};

}  // namespace korvane

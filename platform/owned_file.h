// Streams closed on every path out of the scope that opened them: a stream the
// scope owns, and a scope that closes a long-lived handle (a field of the
// program state such as infile, or a file's own handle such as messagefile)
// when it ends.
#pragma once

#include <cstdio>
#include <utility>

namespace quarvel {

// A stream owned by one scope or object: closed when it is destroyed.
class OwnedFile {
  public:
    OwnedFile() = default;
    explicit OwnedFile(std::FILE* file) : file_(file) {}
    ~OwnedFile() { close(); }
    OwnedFile(OwnedFile&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}
    OwnedFile& operator=(OwnedFile&& other) noexcept;
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;

    std::FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }

    // Closes the stream now; false when fclose reports an error (a buffered
    // write that failed). True when nothing was open.
    bool close();

  private:
    std::FILE* file_ = nullptr;
};

// Closes `handle` when it is open and sets it to nullptr.
void close_handle(std::FILE*& handle);

// Closes `handle` (with close_handle) when the scope ends, on every path out:
// whatever stream the handle holds then, also one opened inside the scope.
class ClosingScope {
  public:
    explicit ClosingScope(std::FILE*& handle) : handle_(handle) {}
    ~ClosingScope() { close_handle(handle_); }
    ClosingScope(const ClosingScope&) = delete;
    ClosingScope& operator=(const ClosingScope&) = delete;

  private:
    std::FILE*& handle_;
};

}  // namespace quarvel

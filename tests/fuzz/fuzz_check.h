// Property checks of the fuzz targets: a failed check aborts, which libFuzzer
// reports as a finding with the input that caused it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quarvel {

[[noreturn]] inline void fuzz_failure(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
    std::abort();
}

// A read-only stream over `text`, as the readers take files.
inline std::FILE* open_text(const std::string& text) {
    static char empty = 0;
    if (text.empty()) return fmemopen(&empty, 0, "r");
    return fmemopen(const_cast<char*>(text.data()), text.size(), "r");
}

// `text` with each CR LF pair as LF, as the line readers see it.
inline std::string unix_line_ends(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

}  // namespace quarvel

#define FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::quarvel::fuzz_failure(#condition, __FILE__, __LINE__))

namespace quarvel {

// A fresh folder /tmp/PREFIX-XXXXXX, removed with its files when the program
// ends normally; a failed check leaves it as the input left it.
class ScratchFolder {
  public:
    explicit ScratchFolder(const char* prefix) : path_(std::string("/tmp/") + prefix + "-XXXXXX") {
        FUZZ_CHECK(mkdtemp(path_.data()) != nullptr);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Runs the target in a fresh folder of its own, so that the files it writes
// are the only ones the readers find there.
inline void enter_scratch_folder() {
    static const ScratchFolder folder("quarvel-fuzz");
    static const bool entered = chdir(folder.path().c_str()) == 0;
    FUZZ_CHECK(entered);
}

// Replaces the file `name` of the current folder with `text`.
inline void write_file(const char* name, const std::string& text) {
    std::FILE* file = std::fopen(name, "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(text.data(), 1, text.size(), file) == text.size());
    FUZZ_CHECK(std::fclose(file) == 0);
}

}  // namespace quarvel

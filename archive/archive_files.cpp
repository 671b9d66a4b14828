/*
 * Opens, locks, reads, extends and cuts back the text files of the results archive. The four open
 * functions share one slot in the program state: they put their stream in resultsfile and report
 * through fileexistence, so a caller has to close one stream before opening the next. Reading and
 * appending work on the stream handed in, and the length an append returns is what cut_back_file
 * needs to undo it.
 */
#include "archive/archive_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files.h"
#include "state/program_state.h"
#include "ui/text_lines.h"

namespace quarvel {

namespace {

void open_results(const std::string& name, const char* mode) {
    state().fileexistence = 0;
    state().resultsfile = open_kept_file(name, mode);
    if (state().resultsfile) state().fileexistence = 1;
}

bool valid_test(int code) {
    return code >= 0 && code < kTestCount;
}

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the text: when 12 of 30 bytes went out, the next round
        // sends the other 18.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    // Devices and pipes cannot be synchronised; that is no failure.
    return ::fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

}  // namespace

void open_read_resultsfile() {
    // Cleared before the check, so that an invalid selection does not leave the answer of an
    // earlier open standing.
    state().fileexistence = 0;
    if (!valid_test(state().current_testname_selection)) return;
    open_results(quarvel::results_file_name(static_cast<TestId>(state().current_testname_selection),
                                            state().current_ciphername_selection),
                 "r");
}

void open_append_resultsfile(int16_t code) {
    state().fileexistence = 0;
    if (!valid_test(code)) return;
    open_results(
        quarvel::results_file_name(static_cast<TestId>(code), state().current_ciphername_selection),
        "a+");
}

void open_read_ciphernamesfile() {
    open_results(quarvel::kCipherNamesFile, "r");
}

void open_append_ciphernamesfile() {
    open_results(quarvel::kCipherNamesFile, "a+");
}

ArchiveLock::ArchiveLock() {
    const std::string path = resolve_name(kCipherNamesFile);
    // O_NONBLOCK keeps the open from waiting when the name belongs to a pipe without a writer; the
    // regular-file test below then refuses it.
    FileDescriptor fd(
        ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
    struct stat st;
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    while (::flock(fd.get(), LOCK_EX) != 0)
        if (errno != EINTR) return;
    // Stored only once the lock is taken, so each early return leaves held() false.
    fd_ = std::move(fd);
}

std::string results_file_name(TestId test, int cipher) {
    return std::string(test_info(test).archive_prefix) + std::to_string(cipher) + ".RST";
}

bool read_archive_line(std::FILE* file, ArchiveLine& line) {
    line = ArchiveLine{};
    char piece[kArchiveLineLimit + 2];
    bool any = false;
    std::size_t length = 0;
    while ((length = read_text_line(file, piece, sizeof piece)) > 0) {
        any = true;
        line.ended = piece[length - 1] == '\n';
        const std::size_t text = line.ended ? length - 1 : length;
        // Reading goes on to the line end even when the text no longer fits, so the next call
        // starts on a fresh line. Check too_long before using the text.
        if (line.text.size() + text > kArchiveLineLimit) {
            line.too_long = true;
        } else {
            line.text.append(piece, text);
        }
        if (line.ended) break;
    }
    // An empty line still gives true, with empty text.
    return any;
}

int64_t append_to_file(std::FILE* file, std::string_view text) {
    if (std::fflush(file) != 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const int64_t before = file_length(file);
    if (before < 0) return -1;
    std::string whole;
    // Leaves the stream's position anywhere; append mode still puts the write at the end.
    if (before > 0 && std::fseek(file, -1, SEEK_END) == 0 && std::getc(file) != '\n') whole = "\n";
    whole.append(text);
    const int fd = fileno(file);
    if (!write_all(fd, whole)) {
        // Undo what reached the file; a device cannot be cut and holds nothing.
        [[maybe_unused]] const int cut = ::ftruncate(fd, before);
        return -1;
    }
    // Taken before any added line end, so cutting back to it removes that too.
    return before;
}

bool cut_back_file(std::string_view name, int64_t length) {
    return ::truncate(resolve_name(name).c_str(), length) == 0;
}

}  // namespace quarvel

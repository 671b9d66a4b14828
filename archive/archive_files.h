// The files of the results archive in the current folder: the cipher-name
// list cphnames.rst (one line "name index" per cipher, in the order the
// ciphers were first saved) and one result file per test and cipher, named
// after the test's prefix and the cipher's index (FREQ_0.RST). All are read
// and written through resultsfile; the callers close it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/test_table.h"
#include "platform/file_descriptor.h"
#include "ui/cipher_names.h"

namespace quarvel {

// Each open sets fileexistence to 1 when the file opened, else to 0.
// The result file of test current_testname_selection and cipher
// current_ciphername_selection, for reading.
void open_read_resultsfile();
// The result file of test `code` (0-7) and cipher current_ciphername_selection,
// for reading and appending.
void open_append_resultsfile(int16_t code);
// cphnames.rst for reading.
void open_read_ciphernamesfile();
// cphnames.rst for reading and appending.
void open_append_ciphernamesfile();

// The archive of the current folder locked against the other programs saving
// into it, for as long as it lives: an exclusive flock on cphnames.rst (made
// when missing), which every saver takes before it chooses a new cipher's
// index and writes, so that two savers never give one index to two ciphers
// and a roll-back cuts back only what its own saver wrote.
class ArchiveLock {
  public:
    ArchiveLock();
    ArchiveLock(const ArchiveLock&) = delete;
    ArchiveLock& operator=(const ArchiveLock&) = delete;
    // False when cphnames.rst cannot be had as a regular file.
    bool held() const { return static_cast<bool>(fd_); }

  private:
    FileDescriptor fd_;  // closing it releases the lock
};

// "FREQ_0.RST" for the Frequency test and cipher 0. The name is made of the
// test's prefix and the index alone, so it always names a file of the
// current folder.
std::string results_file_name(TestId test, int cipher);

// The longest line the archive readers take, line end not counted; every
// record the program writes is shorter.
constexpr std::size_t kArchiveLineLimit = 79;

// One line of an archive file or the cipher-name list.
struct ArchiveLine {
    std::string text;    // without its line end; cut when too long
    bool ended = false;  // it ended with a line end (not the end of the file)
    bool too_long = false;
};

// Reads the next line whole, however long (a CR LF pair is one line end).
// False at the end of the file.
bool read_archive_line(std::FILE* file, ArchiveLine& line);

// Appends `text` to `file`, open for appending, as one write taken to the
// disk: a last line the file leaves without its line end is ended first, so
// that `text` begins a line. On failure the file is cut back to the length
// it had. The length before, or -1 when the text could not be written.
int64_t append_to_file(std::FILE* file, std::string_view text);

// Cuts the file `name` back to `length` bytes, undoing an append.
bool cut_back_file(std::string_view name, int64_t length);

}  // namespace quarvel

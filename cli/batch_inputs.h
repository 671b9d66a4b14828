// The data files and the report file of a batch, checked before anything runs.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/batch_options.h"

namespace quarvel {

// A data file open for reading: a regular file named on the command line, or
// a memory file holding the bits of standard input or of a text file.
struct DataFile {
    std::string name;  // as the table and the reports show it, control characters escaped
    int fd = -1;
    int64_t size = 0;
    dev_t device = 0;  // of the file named, or the one standard input comes from

    ino_t inode = 0;
    // Standard input read one segment at a time as the batch goes (--segment):
    // fd is standard input and size unknown.
    bool streamed = false;
    // A file named on the command line, checked and closed again (fd -1): each
    // of its jobs opens it when the job is made, so a batch holds only the
    // files of the jobs under way open.
    bool by_name = false;
    std::string path{};  // of a file named: exactly as given
};

// Opens every FILE, by its name exactly as given ("-": standard input, read
// here unless it is streamed). Anything that is not a regular file is refused
// before it is opened. Warnings (a binary file that looks like text, left-over
// bits of a text file) go to `warnings`. Returns an error line naming the file
// or option, or an empty string.
std::string open_data_files(const BatchOptions& options, std::vector<DataFile>& files,
                            std::vector<std::string>& warnings);

// Opens a by_name file for one of its jobs; -1 with an error line naming the
// file when it cannot be opened or is no longer the file checked.
int open_again(const DataFile& file, std::string& error);

// The checks of a file's (or a segment's) size against the options; an
// error line or an empty string.
std::string check_size(const BatchOptions& options, const std::string& name, int64_t size);

// Checks that the report file can be appended to and is none of the data files.
std::string check_report_file(const BatchOptions& options, const std::vector<DataFile>& files);

}  // namespace quarvel

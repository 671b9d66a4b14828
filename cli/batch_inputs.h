// The data files and the report file of a batch, checked before anything runs.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/batch_options.h"

namespace quarvel {

// A data file open for reading.
struct DataFile {
    std::string name;  // as given on the command line
    int fd = -1;
    int64_t size = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

// Opens every FILE, by its name exactly as given. Anything that is not a
// regular file is refused before it is opened. Returns an error line (naming
// the file or option) or an empty string.
std::string open_data_files(const BatchOptions& options, std::vector<DataFile>& files);

// Checks that the report file can be appended to and is none of the data files.
std::string check_report_file(const BatchOptions& options, const std::vector<DataFile>& files);

// The largest file whose bits fit one run's 32-bit bit count.
constexpr int64_t kLargestFile = INT32_MAX / 8;

// Bytes a test needs before it can run on a file; the Universal test with
// block length `block`.
int64_t minimum_bytes(TestId id, int block);
// The largest Universal block length a file of `size` bytes allows, 0 for none.
int largest_block(int64_t size);

}  // namespace quarvel

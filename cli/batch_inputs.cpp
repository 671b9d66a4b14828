#include "cli/batch_inputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace quarvel {
namespace {

// Runs raises a shorter request to 48 bits.
constexpr int64_t kRunsMinimumBytes = 6;

// Bytes each Universal block length needs: 1010 * 2^L * L / 8.
int64_t universal_minimum(int block) {
    return 1010 * (int64_t{1} << block) * block / 8;
}

std::string open_error(const std::string& name, DataFile& file) {
    struct stat st;
    if (::stat(name.c_str(), &st) != 0) return name + ": " + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return name + ": is a directory";
    if (!S_ISREG(st.st_mode)) return name + ": not a regular file";
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return name + ": " + std::strerror(errno);
    // The name may have been replaced between the two looks.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return name + ": not a regular file";
    }
    file = DataFile{name, fd, static_cast<int64_t>(st.st_size), st.st_dev, st.st_ino};
    if (file.size == 0) return name + ": is empty";
    if (file.size > kLargestFile)
        return name + ": is larger than " + std::to_string(kLargestFile) +
               " bytes, the most one run can test";
    return {};
}

}  // namespace

int64_t minimum_bytes(TestId id, int block) {
    if (id == TestId::Universal) return universal_minimum(block);
    int64_t minimum = std::max<int64_t>(test_info(id).minimum_file_size, 1);
    if (id == TestId::Runs) minimum = std::max(minimum, kRunsMinimumBytes);
    return minimum;
}

int largest_block(int64_t size) {
    int block = 0;
    for (int L = 3; L <= 10; ++L)
        if (size >= universal_minimum(L)) block = L;
    return block;
}

std::string open_data_files(const BatchOptions& options, std::vector<DataFile>& files) {
    for (const std::string& name : options.files) {
        DataFile file;
        std::string error = open_error(name, file);
        if (file.fd >= 0) files.push_back(file);
        if (!error.empty()) return error;
        if (options.bits && *options.bits > 8 * file.size)
            return name + ": holds " + std::to_string(8 * file.size) + " bits, fewer than --bits " +
                   std::to_string(*options.bits);
        for (TestId id : options.tests) {
            int64_t minimum = minimum_bytes(id, options.block.value_or(3));
            if (file.size < minimum)
                return name + ": " + std::to_string(file.size) + " bytes, too small for the " +
                       test_info(id).command_name + " test" +
                       (id == TestId::Universal && options.block
                            ? " with --block " + std::to_string(*options.block)
                            : std::string()) +
                       " (needs " + std::to_string(minimum) + ")";
        }
    }
    return {};
}

std::string check_report_file(const BatchOptions& options, const std::vector<DataFile>& files) {
    if (!options.write_report) return {};
    const std::string& name = options.report;
    const std::string label = "--report " + name;
    struct stat st;
    if (::stat(name.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return label + ": is a directory";
        for (const DataFile& file : files)
            if (file.device == st.st_dev && file.inode == st.st_ino)
                return label + ": is the data file " + file.name;
        if (::access(name.c_str(), W_OK) != 0) return label + ": " + std::strerror(errno);
        return {};
    }
    std::filesystem::path dir = std::filesystem::path(name).parent_path();
    if (dir.empty()) dir = ".";
    if (::access(dir.c_str(), W_OK) != 0) return label + ": " + std::strerror(errno);
    return {};
}

}  // namespace quarvel

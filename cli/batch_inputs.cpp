/*
 * Turns each file argument into a DataFile with a descriptor, a size and an identity (device and
 * inode). open_one leaves a regular file open, puts standard input or packed text into a memory
 * file, or marks standard input as streamed; check_size then holds the size against the options.
 * Named binary files are closed after their checks, and open_again compares the identity when it
 * reopens them. check_report_file compares the same identities, so it needs the list that
 * open_data_files has filled.
 */
#include "cli/batch_inputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/batch_text.h"
#include "cli/memory_file.h"
#include "engine/report.h"
#include "engine/run_parameters.h"
#include "platform/file_descriptor.h"

namespace quarvel {

namespace {

std::string open_regular(const std::string& path, DataFile& file) {
    const std::string name = printable_name(path);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return name + ": " + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return name + ": is a directory";
    // Refused before the open below, which on a named pipe would block until a writer came.
    if (!S_ISREG(st.st_mode)) return name + ": not a regular file (- reads standard input)";
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return name + ": " + std::strerror(errno);
    // The name may have been replaced between the two looks.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return name + ": not a regular file";
    // release() passes the descriptor on to file. The error returns above leave file untouched,
    // its fd still -1.
    file =
        DataFile{name, fd.release(), static_cast<int64_t>(st.st_size), st.st_dev, st.st_ino, false};
    file.path = path;
    return {};
}

// The file standard input comes from, whatever it is, so that the report
// file can never be it.
void note_stdin(DataFile& file) {
    struct stat st;
    // On failure the inode stays 0, which check_report_file reads as no known identity.
    if (::fstat(STDIN_FILENO, &st) != 0) return;
    file.device = st.st_dev;
    file.inode = st.st_ino;
}

// Standard input into a memory file: the bytes --bits asks for, else all of
// it (up to one byte past what one run can take, which is then refused).
std::string read_stdin(const BatchOptions& options, DataFile& file) {
    file = DataFile{kStdinName, make_memory_file(), 0, 0, 0, false};
    // --bits 1000000 asks for 125000 bytes.
    const int64_t wanted = options.bits ? *options.bits / 8 : kLargestFile + 1;
    file.size = file.fd < 0 ? -1 : copy_bytes(STDIN_FILENO, -1, wanted, file.fd);
    if (file.size < 0) return std::string(kStdinName) + ": " + std::strerror(errno);
    return {};
}

std::string open_one(const BatchOptions& options, const std::string& argument, DataFile& file,
                     std::vector<std::string>& warnings) {
    const bool stdin = argument == kStdinArgument;
    if (stdin) widen_pipe(STDIN_FILENO);
    // Only binary input is streamed; with --text, the bits are packed first even when --segment is
    // given.
    if (stdin && options.segment && !options.text) {
        file = DataFile{kStdinName, STDIN_FILENO, 0, 0, 0, true};
        note_stdin(file);
        return {};
    }
    std::string error;
    if (!stdin) {
        error = open_regular(argument, file);
    } else if (!options.text) {
        error = read_stdin(options, file);
    } else {
        file = DataFile{kStdinName, STDIN_FILENO, 0, 0, 0, false};
    }
    // Comes after the branches above, because they assign a new DataFile whose device and inode
    // are 0.
    if (stdin) note_stdin(file);
    if (!error.empty()) return error;
    if (!options.text) {
        if (looks_like_text(file.fd, file.size))
            warnings.push_back(file.name +
                               ": holds only \"0\", \"1\" and white space: it looks like text, "
                               "which --text reads as bits");
        return {};
    }
    // Standard input with --bits: only the bytes the tests need.
    const int64_t wanted = stdin && options.bits ? *options.bits / 8 : INT64_MAX;
    TextBits bits;
    // With --segment the whole may exceed kLargestFile, since that limit is for one run.
    error = read_text_bits(file.name, file.fd,
                           std::min(wanted, options.segment ? INT64_MAX : kLargestFile), bits);
    if (!stdin) ::close(file.fd);
    // Replaced before the error is looked at, so the caller is not left with the descriptor just
    // closed.
    file.fd = bits.fd;
    if (!error.empty()) return error;
    file.size = bits.size;
    // With --bits 80, wanted is 10, so 12 packed bytes are cut to 10. Left-over bits then lie past
    // what is tested and need no warning.
    if (file.size > wanted) {
        if (::ftruncate(file.fd, wanted) != 0) return file.name + ": " + std::strerror(errno);
        file.size = wanted;
    } else if (bits.left_over) {
        warnings.push_back(file.name + ": the last " + std::to_string(bits.left_over) +
                           " bits do not fill a byte and are not tested");
    }
    return {};
}

}  // namespace

int open_again(const DataFile& file, std::string& error) {
    // O_NONBLOCK keeps the open from hanging if the name now leads to a pipe; the flag is cleared
    // once the identity matches.
    FileDescriptor fd(::open(file.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) {
        error = file.name + ": cannot be opened again: " + std::strerror(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || st.st_dev != file.device || st.st_ino != file.inode) {
        error = file.name + ": was replaced by another file during the batch";
        return -1;
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd.release();
}

std::string check_size(const BatchOptions& options, const std::string& name, int64_t size) {
    if (size == 0) return name + ": is empty";
    if (options.segment && *options.segment > size)
        return name + ": " + std::to_string(size) + " bytes, fewer than one --segment of " +
               std::to_string(*options.segment);
    if (!options.segment && size > kLargestFile)
        return name + ": is larger than " + std::to_string(kLargestFile) +
               " bytes, the most one run can test (--segment BYTES tests it in parts)";
    // The remaining checks apply to what one run sees: with a segment of 1000 bytes, --bits may be
    // at most 8000.
    const int64_t tested = options.segment.value_or(size);
    if (options.bits && *options.bits > 8 * tested)
        return name + ": holds " + std::to_string(8 * tested) + " bits" +
               (options.segment ? " in a segment" : "") + ", fewer than --bits " +
               std::to_string(*options.bits);
    for (TestId id : options.tests) {
        // Without --block, the minimum is worked out with 3.
        int64_t minimum = minimum_bytes(id, options.block.value_or(3));
        if (tested < minimum)
            return name + ": " + std::to_string(tested) + " bytes, too small for the " +
                   test_info(id).command_name + " test" +
                   (id == TestId::Universal && options.block
                        ? " with --block " + std::to_string(*options.block)
                        : std::string()) +
                   " (needs " + std::to_string(minimum) + ")";
    }
    return {};
}

std::string open_data_files(const BatchOptions& options, std::vector<DataFile>& files,
                            std::vector<std::string>& warnings) {
    for (const std::string& argument : options.files) {
        DataFile file;
        std::string error = open_one(options, argument, file, warnings);
        // Stored before the error is checked, so a descriptor that is still open reaches the
        // caller even when this function fails.
        if (file.fd >= 0) files.push_back(file);
        if (!error.empty()) return error;
        // A streamed input still has size 0, which check_size would refuse as empty.
        if (file.streamed) continue;
        if (argument == kStdinArgument && options.bits && file.size < *options.bits / 8)
            return file.name + ": ended after " + std::to_string(file.size) +
                   " bytes, fewer than --bits " + std::to_string(*options.bits) + " needs";
        if (error = check_size(options, file.name, file.size); !error.empty()) return error;
        // Memory files keep their descriptors, having no name to be reopened by. back() is the
        // current file, since a file that got this far had a valid fd and was added above.
        if (argument != kStdinArgument && !options.text) {
            ::close(files.back().fd);
            files.back().fd = -1;
            files.back().by_name = true;
        }
    }
    return {};
}

std::string check_report_file(const BatchOptions& options, const std::vector<DataFile>& files) {
    if (!options.write_report) return {};
    const std::string& name = options.report;
    const std::string label = "--report " + printable_name(name);
    struct stat st;
    if (::stat(name.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return label + ": is a directory";
        // A pipe would block the batch or feed it its own reports.
        if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) return label + ": not a regular file";
        // Device and inode also match through a link or another spelling of the path. A text file
        // still carries the identity of the file named, though its fd is now that of the packed
        // bits.
        for (const DataFile& file : files)
            if (file.inode != 0 && file.device == st.st_dev && file.inode == st.st_ino)
                return label + ": is the data file " + file.name;
        if (::access(name.c_str(), W_OK) != 0) return label + ": " + std::strerror(errno);
        return {};
    }
    // When stat fails, the report is taken as a file to be created, which needs a writable
    // directory. A bare name such as out.txt has an empty parent path, so the current directory is
    // checked.
    std::filesystem::path dir = std::filesystem::path(name).parent_path();
    if (dir.empty()) dir = ".";
    if (::access(dir.c_str(), W_OK) != 0) return label + ": " + std::strerror(errno);
    return {};
}

}  // namespace quarvel

#include "cli/batch_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "state/result_fields.h"
#include "engine/run_settings.h"
#include "state/program_state.h"

namespace {

namespace fs = std::filesystem;

// The largest file whose bits fit the 32-bit bit count.
constexpr int64_t kLargestFile = INT32_MAX / 8;
// Runs raises a shorter request to 48 bits.
constexpr int32_t kRunsMinimumBytes = 6;

// Bytes each Universal block length needs: 1010 * 2^L * L / 8.
int32_t universal_minimum(int block) {
    return 1010 * (1 << block) * block / 8;
}

int largest_block(int64_t size) {
    int block = 0;
    for (int L = 3; L <= 10; ++L)
        if (size >= universal_minimum(L)) block = L;
    return block;
}

int32_t minimum_bytes(TestId id) {
    int32_t minimum = std::max<int32_t>(test_info(id).minimum_file_size, 1);
    if (id == TestId::Runs) minimum = std::max(minimum, kRunsMinimumBytes);
    return minimum;
}

std::string file_error(const std::string& name, int64_t& size) {
    struct stat st;
    if (::stat(name.c_str(), &st) != 0) return name + ": " + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return name + ": is a directory";
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return name + ": " + std::strerror(errno);
    std::fclose(f);
    size = st.st_size;
    if (size == 0) return name + ": is empty";
    if (size > kLargestFile)
        return name + ": is larger than " + std::to_string(kLargestFile) +
               " bytes, the most one run can test";
    return {};
}

std::string report_error(const std::string& name) {
    std::error_code ec;
    fs::path path(name);
    if (fs::exists(path, ec)) {
        if (fs::is_directory(path, ec)) return "--report " + name + ": is a directory";
        if (::access(name.c_str(), W_OK) != 0)
            return "--report " + name + ": " + std::strerror(errno);
        return {};
    }
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    if (::access(dir.c_str(), W_OK) != 0) return "--report " + name + ": " + std::strerror(errno);
    return {};
}

int64_t file_size(const std::string& name) {
    struct stat st;
    return ::stat(name.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

// The parameters the fast track sets before a run.
void set_parameters(TestId id, int32_t bits, int block, int hand) {
    state.n = bits;
    state.N = bits / 8;
    state.current_bitsize = bits;
    if (id == TestId::Poker) state.m = static_cast<int16_t>(hand);
    if (id == TestId::SequenceComplexity || id == TestId::LinearComplexity)
        std::snprintf(state.numberbuffer, sizeof state.numberbuffer, "%d", bits);
    if (id == TestId::Universal) state.blocksize = static_cast<int16_t>(block);
}

std::vector<TestId> chosen_tests(const BatchOptions& options) {
    if (!options.tests.empty()) return options.tests;
    std::vector<TestId> all;
    for (int i = 0; i < kTestCount; ++i) all.push_back(static_cast<TestId>(i));
    return all;
}

}  // namespace

std::string check_batch_inputs(const BatchOptions& options) {
    for (const std::string& name : options.files) {
        int64_t size = 0;
        if (std::string error = file_error(name, size); !error.empty()) return error;
        if (options.bits && *options.bits > 8 * size)
            return name + ": holds " + std::to_string(8 * size) + " bits, fewer than --bits " +
                   std::to_string(*options.bits);
        for (TestId id : options.tests) {
            int32_t minimum = id == TestId::Universal ? universal_minimum(options.block.value_or(3))
                                                      : minimum_bytes(id);
            if (size < minimum)
                return name + ": " + std::to_string(size) + " bytes, too small for the " +
                       test_info(id).command_name + " test" +
                       (id == TestId::Universal && options.block
                            ? " with --block " + std::to_string(*options.block)
                            : std::string()) +
                       " (needs " + std::to_string(minimum) + ")";
        }
    }
    if (options.write_report) return report_error(options.report);
    return {};
}

bool run_batch(const BatchOptions& options, const std::function<void(const TestOutcome&)>& done,
               const std::function<void(const std::string& file, TestId test)>& starting) {
    std::string report = options.report;
    state.outputfilename = report.data();
    run_settings().write_report = options.write_report;
    for (const std::string& file : options.files) {
        std::string name = file;
        state.inputfilename = name.data();
        int64_t size = file_size(name);
        state.filesize = static_cast<int32_t>(size);
        int32_t bits = static_cast<int32_t>(options.bits.value_or(8 * size));
        for (TestId id : chosen_tests(options)) {
            int block = options.block.value_or(largest_block(size));
            bool allowed = id == TestId::Universal ? block > 0 && size >= universal_minimum(block)
                                                   : size >= minimum_bytes(id);
            if (!allowed) {
                std::fprintf(stderr,
                             "quarvel-batch: %s: skipped the %s test: the file is too small\n",
                             name.c_str(), test_info(id).command_name);
                continue;
            }
            set_parameters(id, bits, block, options.hand);
            starting(name, id);
            test_info(id).operation(1, state.inputfilename);
            if (state.finishedprogram) return false;
            if (state.returntomenu) continue;
            done(last_outcome());
        }
    }
    return true;
}

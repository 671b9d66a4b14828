// Runs one test as the fast track runs it on a file and prints the time and
// the throughput; the report block is appended to the report file named, or
// nowhere.
// Usage: engine_run TEST FILE [REPORT] [OPTION]
//   TEST: frequency, derivative, changepoint, poker, runs, sequence, linear,
//   universal, or read: the reading loop alone (its polls included), the
//   limit for the streaming tests. OPTION: the hand size (poker), the block
//   length (universal) or the bits (sequence, linear; 0: the whole file).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/library.h"
#include "engine/report.h"
#include "engine/stream_reader.h"
#include "engine/test_run.h"
#include "platform/file_descriptor.h"

using namespace quarvel;

namespace {

// Reads the whole file as the tests read it, polling the keyboard every 125
// bytes, and counts nothing. True when every byte was read.
bool read_only(const ByteSource& data) {
    std::FILE* f = data.open();
    if (!f) return false;
    StreamReader reader(f);
    int64_t bytes = 0;
    read_bytes(
        reader, 0, data.size(), [](int64_t i) { return next_multiple(i, 125); },
        [](int64_t) { return !poll_keyboard(); },
        [&](const uint8_t*, std::size_t count) { bytes += static_cast<int64_t>(count); });
    std::fclose(f);
    return bytes == data.size();
}

}  // namespace

int main(int argc, char** argv) {
    const bool read = argc >= 3 && std::strcmp(argv[1], "read") == 0;
    const TestInfo* test = argc < 3 || read ? nullptr : find_test(argv[1]);
    if (!read && !test) {
        std::fprintf(stderr, "usage: engine_run TEST FILE [REPORT] [OPTION]\n");
        return 2;
    }
    FileDescriptor fd(::open(argv[2], O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (!fd || ::fstat(fd.get(), &st) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    const ByteSource data = ByteSource::descriptor(fd.get(), st.st_size);
    const char* report = argc >= 4 ? argv[3] : "";
    const long option = argc >= 5 ? std::strtol(argv[4], nullptr, 10) : 0;
    const bool complexity = test && is_complexity_test(test->id);
    const RunParameters parameters{complexity ? static_cast<int32_t>(option) : 0,
                                   option ? static_cast<int>(option) : 8,
                                   option ? static_cast<int>(option) : 8};

    auto start = std::chrono::steady_clock::now();
    bool done = false;
    double probability = 0;
    if (read) {
        done = read_only(data);
        probability = done;
    } else {
        const TestResult result =
            run_test(test->id, data, parameters,
                     {.name = argv[2], .progress = nullptr, .memory = std::nullopt});
        done = result.status == RunStatus::Completed;
        if (!done) std::fprintf(stderr, "%s: %s\n", test->name, result.why.c_str());
        probability = result.outcome.probability.value_or(0);
        if (done && *report) {
            std::FILE* out = std::fopen(report, "a");
            const bool written = out && append_report(out, result.outcome.report_text);
            if (!out || std::fclose(out) != 0 || !written) std::perror(report);
        }
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %.3f s, %.0f MB/s, ta_pr %g\n", read ? "Reading alone" : test->name, seconds,
                static_cast<double>(st.st_size) / seconds / 1e6, probability);
    return done ? 0 : 1;
}

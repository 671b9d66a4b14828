// Runs one test in fast-track mode on a file and prints the time and the
// throughput; the report goes to the report file named, or nowhere.
// Usage: engine_run TEST FILE [REPORT] [OPTION]
//   TEST: frequency, derivative, changepoint, poker, runs, sequence, linear,
//   universal, or read: the reading loop alone (its polls included), the
//   limit for the streaming tests. OPTION: the hand size (poker), the block
//   length (universal) or the bits (sequence, linear; 0: the whole file).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/run_settings.h"
#include "engine/stream_reader.h"
#include "engine/test_run.h"
#include "engine/test_table.h"
#include "platform/files.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {

// Reads the whole file as the tests read it, polling the keyboard every 125
// bytes, and counts nothing.
void read_only(int8_t, char*) {
    std::FILE* f = open_file(state().inputfilename, "rb");
    StreamReader reader(f);
    int64_t bytes = 0;
    read_bytes(
        reader, 0, state().N, [](int64_t i) { return next_multiple(i, 125); },
        [](int64_t) { return !poll_keyboard(); },
        [&](const uint8_t*, std::size_t count) { bytes += static_cast<int64_t>(count); });
    std::fclose(f);
    fields().ta_pr = static_cast<float>(bytes == state().N);
}

const TestInfo kReadOnly{TestId::Frequency, "Reading alone", "read", read_only, nullptr, "", 0};

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    const TestInfo* test = argc < 3                            ? nullptr
                           : std::strcmp(argv[1], "read") == 0 ? &kReadOnly
                                                               : find_test(argv[1]);
    if (!test) {
        std::fprintf(stderr, "usage: engine_run TEST FILE [REPORT] [OPTION]\n");
        return 2;
    }
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s", argv[2]);
    state().inputfilename = state().inbuffer;
    std::FILE* f = open_file(argv[2], "rb");
    if (!f) {
        std::perror(argv[2]);
        return 1;
    }
    state().filesize = static_cast<int32_t>(file_length(f));
    std::fclose(f);
    const char* report = argc >= 4 ? argv[3] : "";
    run_settings().write_report = *report != '\0';
    std::snprintf(state().outbuffer, sizeof state().outbuffer, "%s", report);
    state().outputfilename = state().outbuffer;
    const long option = argc >= 5 ? std::strtol(argv[4], nullptr, 10) : 0;
    state().m = static_cast<int16_t>(option ? option : 8);
    state().blocksize = static_cast<int16_t>(option ? option : 8);
    std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "%ld", option);
    state().n = state().filesize * 8;
    state().N = state().n / 8;

    auto start = std::chrono::steady_clock::now();
    test->operation(1, state().inputfilename);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %.3f s, %.0f MB/s, ta_pr %g\n", test->name, seconds,
                state().filesize / seconds / 1e6, static_cast<double>(fields().ta_pr));
    return state().returntomenu || state().finishedprogram;
}

// Runs one test in fast-track mode on a file and prints the time and the
// throughput; the report goes to the report file named, or nowhere.
// Usage: engine_run TEST FILE [REPORT] [OPTION]
//   TEST: frequency, derivative, changepoint, poker, runs, sequence, linear,
//   universal. OPTION: the hand size (poker), the block length (universal)
//   or the bits (sequence, linear; 0: the whole file).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "state/result_fields.h"
#include "engine/run_settings.h"
#include "engine/test_table.h"
#include "platform/files.h"
#include "state/program_state.h"

int main(int argc, char** argv) {
    const TestInfo* test = argc >= 3 ? find_test(argv[1]) : nullptr;
    if (!test) {
        std::fprintf(stderr, "usage: engine_run TEST FILE [REPORT] [OPTION]\n");
        return 2;
    }
    std::snprintf(state.inbuffer, sizeof state.inbuffer, "%s", argv[2]);
    state.inputfilename = state.inbuffer;
    std::FILE* f = open_file(argv[2], "rb");
    if (!f) {
        std::perror(argv[2]);
        return 1;
    }
    state.filesize = static_cast<int32_t>(file_length(f));
    std::fclose(f);
    const char* report = argc >= 4 ? argv[3] : "";
    run_settings().write_report = *report != '\0';
    std::snprintf(state.outbuffer, sizeof state.outbuffer, "%s", report);
    state.outputfilename = state.outbuffer;
    const long option = argc >= 5 ? std::strtol(argv[4], nullptr, 10) : 0;
    state.m = static_cast<int16_t>(option ? option : 8);
    state.blocksize = static_cast<int16_t>(option ? option : 8);
    std::snprintf(state.numberbuffer, sizeof state.numberbuffer, "%ld", option);
    state.n = state.filesize * 8;
    state.N = state.n / 8;

    auto start = std::chrono::steady_clock::now();
    test->operation(1, state.inputfilename);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %.3f s, %.0f MB/s, ta_pr %g\n", test->name, seconds,
                state.filesize / seconds / 1e6, static_cast<double>(fields.ta_pr));
    return state.returntomenu || state.finishedprogram;
}

// quarvel-interpretation-tour DIR: runs each of the eight tests on the bundled
// samples (a key stream that passes, a biased stream and an LFSR stream that
// fail), opens the interpretation of each result over a patterned screen and
// keeps it as DIR/<layout>/<sample>-<test>.png, in the 640x480 and 640x350
// layouts and in monochrome.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/run_settings.h"
#include "engine/test_table.h"
#include "platform/graphics.h"
#include "platform/program_end.h"
#include "platform/surface.h"
#include "results/interpretation.h"
#include "state/program_state.h"
#include "tests/tour_variants.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSamples[] = {"keystream", "biased", "lfsr"};

// Poker hands of 4 bits; the Universal test with blocks of 5 bits, the
// longest a 40 000-byte sample allows.
constexpr int16_t kHandSize = 4;
constexpr int16_t kBlockSize = 5;

// Runs `test` on the data file `sample` (its whole length) as an interactive
// run that shows no dialogs, leaving its result in the result fields.
bool run(TestId test, const fs::path& sample) {
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s", sample.c_str());
    state().inputfilename = state().inbuffer;
    state().filesize = static_cast<int32_t>(fs::file_size(sample));
    state().N = state().filesize;
    state().n = 8 * state().N;
    std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "%d", state().n);
    state().m = kHandSize;
    state().blocksize = kBlockSize;
    state().returntomenu = 0;
    test_info(test).operation(0, state().inputfilename);
    return !state().returntomenu && !state().finishedprogram;
}

void backdrop() {
    full_screen_viewport();
    setfillstyle(XHATCH_FILL, state().prettycolors ? MAGENTA : DARKGRAY);
    bar(0, 0, getmaxx(), getmaxy());
    setcolor(WHITE);
}

int tour(const fs::path& dir) {
    // The samples are read where they lie; the runs write no report.
    const fs::path home = fs::current_path();
    fs::current_path(QUARVEL_SAMPLES);
    run_settings().write_report = false;
    int written = 0;
    for (const TourVariant& variant : kTourVariants) {
        open_tour_variant(variant);
        const fs::path out = dir / variant.name;
        fs::create_directories(out);
        for (const char* sample : kSamples) {
            for (int t = 0; t < kTestCount; ++t) {
                const TestId test = static_cast<TestId>(t);
                if (!run(test, std::string(sample) + ".bin")) {
                    std::fprintf(stderr, "quarvel-interpretation-tour: %s on %s did not finish\n",
                                 test_info(test).name, sample);
                    return 1;
                }
                backdrop();
                openinterwindow(static_cast<int16_t>(t));
                const std::string name = std::string(sample) + "-" + std::to_string(t) + ".png";
                std::string error;
                if (!write_surface_png((out / name).string(), &error)) {
                    std::fprintf(stderr, "quarvel-interpretation-tour: %s\n", error.c_str());
                    return 1;
                }
                closeinterwindow(static_cast<int16_t>(t));
                ++written;
            }
        }
        closegraph();
    }
    fs::current_path(home);
    std::printf("%d interpretation windows in %s\n", written, dir.string().c_str());
    return 0;
}

}  // namespace

}  // namespace quarvel

int main(int argc, char** argv) {
    return quarvel::run_tour(argc, argv, "quarvel-interpretation-tour", "interpretation-tour",
                             quarvel::tour);
}

// quarvel-curve-pictures-tour DIR: runs the Frequency, Binary Derivative,
// Linear Complexity and Universal tests (normal curve) and the Poker and Runs
// tests (chi-square curve) on each bundled sample and draws their pictures
// with the result menu's arguments over a page, in the 640x480 and 640x350
// layouts and in monochrome: DIR/<layout>/<sample>-<test>.png.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/test_table.h"
#include "platform/graphics.h"
#include "platform/surface.h"
#include "results/chi_square_results.h"
#include "results/normal_curve_results.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "tests/tour_variants.h"
#include "ui/layout.h"
#include "ui/window.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSamples[] = {"keystream", "biased", "lfsr"};
constexpr TestId kTests[] = {TestId::Frequency,
                             TestId::BinaryDerivative,
                             TestId::LinearComplexity,
                             TestId::Universal,
                             TestId::Poker,
                             TestId::Runs};

struct NormalPlace {
    int16_t mu, xaxis;
};
constexpr ByLayout<NormalPlace> kNormalPlace{{430, 410}, {416, 280}};

// The page under the picture: a framed screen with the cross-hatch the
// result menu paints over the area of its pictures.
void page() {
    if (state().prettycolors) setbkcolor(BLUE);
    cleardevice();
    full_screen_viewport();
    setcolor(YELLOW);
    rectangle(0, 0, getmaxx(), getmaxy());
    setfillstyle(XHATCH_FILL, state().prettycolors ? MAGENTA : DARKGRAY);
    bar(230, state().vgascreen ? 240 : 110, 630, state().vgascreen ? 460 : 330);
    setfillstyle(EMPTY_FILL, BLACK);
    setcolor(WHITE);
    small_font(3, 2);
}

// Runs `test` on DATA.BIN (the whole sample) as the main menu would.
bool run(TestId test) {
    state().N = state().filesize;
    state().n = 8 * state().N;
    state().m = 4;
    state().blocksize = 5;
    std::snprintf(state().outbuffer, sizeof state().outbuffer, "RESULT.DAT");
    state().outputfilename = state().outbuffer;
    test_info(test).operation(0, state().inputfilename);
    return !state().returntomenu && !state().finishedprogram;
}

void draw(TestId test) {
    page();
    if (test == TestId::Poker || test == TestId::Runs) return chisquarecurvewithresults(0);
    const NormalPlace& at = kNormalPlace.get();
    normalcurveresults(at.mu, 50, at.xaxis, 10000, static_cast<int8_t>(test));
}

int tour(const fs::path& dir) {
    const fs::path work = dir / "work";
    int written = 0;
    for (const TourVariant& variant : kTourVariants) {
        fs::create_directories(dir / variant.name);
        for (const char* sample : kSamples) {
            fs::remove_all(work);
            fs::create_directories(work);
            fs::copy_file(fs::path(QUARVEL_DATA_DIR) / "samples" / (std::string(sample) + ".bin"),
                          work / "DATA.BIN");
            fs::current_path(work);
            for (const TestId test : kTests) {
                open_tour_variant(variant);
                std::snprintf(state().inbuffer, sizeof state().inbuffer, "DATA.BIN");
                state().inputfilename = state().inbuffer;
                state().filesize = static_cast<int32_t>(fs::file_size("DATA.BIN"));
                const std::string name = std::string(sample) + "-" + test_info(test).command_name;
                if (!run(test)) {
                    std::fprintf(stderr, "quarvel-curve-pictures-tour: %s did not run\n",
                                 name.c_str());
                    return 1;
                }
                draw(test);
                std::string error;
                if (!write_surface_png((dir / variant.name / (name + ".png")).string(), &error)) {
                    std::fprintf(stderr, "quarvel-curve-pictures-tour: %s\n", error.c_str());
                    return 1;
                }
                closegraph();
                ++written;
            }
            fs::current_path(dir);
        }
    }
    fs::remove_all(work);
    std::printf("%d pictures in %s\n", written, dir.string().c_str());
    return 0;
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    return run_tour(argc, argv, "quarvel-curve-pictures-tour", "curve-pictures-tour", tour);
}

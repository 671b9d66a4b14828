// quarvel-jump-screens-tour DIR: runs the Linear Complexity test on the whole
// of each bundled sample and draws its jump-count screen, then its jump-size
// screen or, when the number of jumps is below 0.1 %, the not-investigated
// window; and on a constant file the window that says why it has no screens, in the 640x480 and
// 640x350 layouts and in monochrome, as DIR/<layout>/<sample>-<screen>.png.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/run_settings.h"
#include "engine/test_operations.h"
#include "platform/graphics.h"
#include "platform/surface.h"
#include "results/jump_screens.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "tests/tour_variants.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSamples[] = {"keystream", "biased", "lfsr"};
// A constant stream: no jumps, so the window that says why there are no
// screens.
constexpr const char* kConstant = "zeros";

// Runs the test in the current layout on a copy of the sample in the current
// folder, named as the user would name it.
bool run_sample(const char* sample) {
    const std::string name = std::string(sample) + ".bin";
    std::error_code error;
    if (sample == kConstant)
        std::ofstream(name, std::ios::binary) << std::string(1000, '\0');
    else
        fs::copy_file(fs::path(QUARVEL_SAMPLES_DIR) / name, name,
                      fs::copy_options::overwrite_existing, error);
    const auto size = error ? 0 : fs::file_size(name, error);
    if (error) {
        std::fprintf(stderr, "quarvel-jump-screens-tour: no sample %s\n", name.c_str());
        return false;
    }
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s", name.c_str());
    state().inputfilename = state().inbuffer;
    state().filesize = static_cast<int32_t>(size);
    state().numberbuffer[0] = '\0';  // the whole file
    run_settings().write_report = false;
    Lincompx(0, state().inputfilename);
    if (!fields().Fgt9 && sample != kConstant) {
        std::fprintf(stderr, "quarvel-jump-screens-tour: %s has 9 jumps or fewer\n", sample);
        return false;
    }
    return true;
}

bool picture(const fs::path& out, const char* sample, const char* screen) {
    std::string error;
    const fs::path file = out / (std::string(sample) + "-" + screen + ".png");
    if (write_surface_png(file.string(), &error)) return true;
    std::fprintf(stderr, "quarvel-jump-screens-tour: %s\n", error.c_str());
    return false;
}

// The screens of one sample as the result menu's entry shows them.
bool screens(const fs::path& out, const char* sample) {
    if (!run_sample(sample)) return false;
    if (!fields().Fgt9) {
        cleardevice();
        openfewjumpswindow();
        return picture(out, sample, "fewjumps");
    }
    setcolor(LIGHTGRAY);
    result65();
    if (!picture(out, sample, "count")) return false;
    setcolor(LIGHTGRAY);
    if (jump_sizes_investigated()) {
        result66();
        return picture(out, sample, "sizes");
    }
    opennotinvestigatedwindow();
    const bool written = picture(out, sample, "notinvestigated");
    closenotinvestigatedwindow();
    return written;
}

int tour(const fs::path& dir) {
    const TourScratch scratch(dir);
    int written = 0;
    for (const TourVariant& variant : kTourVariants) {
        open_tour_variant(variant);
        const fs::path out = dir / variant.name;
        fs::create_directories(out);
        for (const char* sample : kSamples) {
            if (!screens(out, sample)) return 1;
            written += 2;
        }
        if (!screens(out, kConstant)) return 1;
        ++written;
        closegraph();
    }
    std::printf("%d pictures in %s\n", written, dir.string().c_str());
    return 0;
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    return run_tour(argc, argv, "quarvel-jump-screens-tour", "jump-screens-tour", tour);
}

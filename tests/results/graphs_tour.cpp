// quarvel-graphs-tour DIR: runs the Change Point and Sequence Complexity tests
// on each bundled sample and draws their graphs over a result-menu page, in
// the 640x480 and 640x350 layouts and in monochrome, as
// DIR/<layout>/<test>-<sample>.png. The message files are the program's own.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/test_operations.h"
#include "platform/graphics.h"
#include "results/change_point_graph.h"
#include "results/complexity_graph.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "tests/tour_variants.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSamples[] = {"keystream", "biased", "lfsr"};

struct Graph {
    const char* name;
    void (*run)(int8_t, char*);
    void (*draw)();
};
const Graph kGraphs[] = {
    {"chgpt", Changept, [] { chgptresults(290, state().vgascreen ? 340 : 210, 300); }},
    {"sqcx", Seqcompx, [] { sqcxresults(281, state().vgascreen ? 370 : 240, 300); }},
};

// A result-menu page: the background, the pages' cross-hatch, the yellow
// frame and the resting text state.
void result_menu_page() {
    if (state().prettycolors) setbkcolor(BLUE);
    cleardevice();
    full_screen_viewport();
    crosshatch(0, 0, getmaxx(), getmaxy());
    tint(YELLOW);
    rectangle(0, 0, getmaxx(), getmaxy());
    tint(WHITE);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    small_font(3, 2);
}

// The sample as the data file DATA.BIN of the folder, all of it tested.
void use_sample(const char* sample) {
    const fs::path data = fs::path(QUARVEL_DATA_DIR) / "samples" / (std::string(sample) + ".bin");
    fs::copy_file(data, "DATA.BIN", fs::copy_options::overwrite_existing);
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "DATA.BIN");
    state().inputfilename = state().inbuffer;
    std::snprintf(state().outbuffer, sizeof state().outbuffer, "RESULT.DAT");
    state().outputfilename = state().outbuffer;
    state().filesize = static_cast<int32_t>(fs::file_size("DATA.BIN"));
    state().N = state().filesize;
    state().n = 8 * state().N;
    state().numberbuffer[0] = '\0';
}

int tour(const fs::path& dir) {
    const TourScratch scratch(dir);
    int written = 0;
    for (const TourVariant& variant : kTourVariants) {
        open_tour_variant(variant);
        const fs::path out = dir / variant.name;
        fs::create_directories(out);
        for (const char* sample : kSamples) {
            for (const Graph& graph : kGraphs) {
                use_sample(sample);
                graph.run(0, state().inputfilename);
                if (state().returntomenu || state().finishedprogram) {
                    std::fprintf(stderr, "quarvel-graphs-tour: %s on %s did not finish\n",
                                 graph.name, sample);
                    return 1;
                }
                result_menu_page();
                graph.draw();
                const std::string picture = std::string(graph.name) + "-" + sample + ".png";
                if (!write_tour_picture("quarvel-graphs-tour", out / picture)) return 1;
                ++written;
            }
        }
        closegraph();
    }
    std::printf("%d pictures in %s\n", written, dir.string().c_str());
    return 0;
}

}  // namespace

}  // namespace quarvel

int main(int argc, char** argv) {
    return quarvel::run_tour(argc, argv, "quarvel-graphs-tour", "graphs-tour", quarvel::tour);
}

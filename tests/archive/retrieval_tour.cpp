// quarvel-retrieval-tour DIR: walks through every window of the past-results
// retrieval with key scripts over a set of result files, in the 640x480 and
// 640x350 layouts and in monochrome, and keeps the screen of each wait, and
// the screen the choice ends on, as DIR/<layout>/<scene>-<n>.png. The
// message files are the program's own.
#include <cstdio>
#include <filesystem>
#include <string>

#include "archive/retrieval.h"
#include "archive/retrieval_reading.h"
#include "archive/save_windows.h"
#include "platform/graphics.h"
#include "platform/snapshots.h"
#include "state/program_state.h"
#include "tests/tour_snapshots.h"
#include "ui/window.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

struct Scene {
    const char* name;
    bool cipher_window;  // the cipher window over a page, else the choice of test and sizes
    bool names;          // cphnames.rst is there
    const char* keys;
};
constexpr Scene kScenes[] = {
    {"cipher", true, true, "<DOWN><ENTER><SPACE>"},
    {"nothingsaved", true, false, "<ESC>"},
    {"bitsize", false, true, "<ENTER><DOWN><ENTER>"},
    {"handsize", false, true, "<DOWN><DOWN><DOWN><ENTER><ENTER><DOWN><ENTER>"},
    {"onesize", false, true, "<DOWN><DOWN><DOWN><ENTER><DOWN><ENTER>"},
    {"noresults", false, true, "<DOWN><DOWN><DOWN><DOWN><ENTER><ESC><ESC>"},
};

void result_files() {
    const std::string heading = "#Quarvel archive: DES\n";
    write_scene_file("FREQ_0.RST", (heading + "DATA1.BIN 80000 0.4716548 12/05/97\n" +
                                    "DATA1.BIN 1600000 0.0312500 12/05/97\n" +
                                    "DATA2.BIN 80000 0.9183000 12/05/97\n")
                                       .c_str());
    write_scene_file("POKR_0.RST", (heading + "DATA1.BIN 80000 0.9183000 12/05/97 4\n" +
                                    "DATA2.BIN 80000 0.0005127 12/05/97 8\n" +
                                    "DATA1.BIN 16000 0.2500000 12/05/97 6\n")
                                       .c_str());
}

void legend();

// The main page as the cipher window finds it: a framed page in the
// cross-hatch and a key legend at the bottom.
void main_page() {
    setbkcolor(state().prettycolors ? BLUE : BLACK);
    cleardevice();
    full_screen_viewport();
    setfillstyle(XHATCH_FILL, state().prettycolors ? GREEN : DARKGRAY);
    bar3d(0, 0, getmaxx(), getmaxy(), 0, 0);
    setcolor(WHITE);
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(15, 100, 205, 400 - (state().vgascreen ? 0 : 100), 0, 0);
    legend();
    small_font(3, 2);
}

void legend() {
    setcolor(WHITE);
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(50, getmaxy() - 17, 590, getmaxy() - 3, 0, 0);
}

void clear_legend() {
    setfillstyle(XHATCH_FILL, state().prettycolors ? GREEN : DARKGRAY);
    bar(5, getmaxy() - 17, 634, getmaxy() - 3);
}

int play(const Scene& scene, const fs::path& out) {
    empty_current_folder();
    return snapshots_of(scene.keys, out, scene.name, [&] {
        if (scene.names) write_scene_file("cphnames.rst", "DES 0\nAES 1\nSERPENT 2\n");
        result_files();
        std::snprintf(state().pastresultsfilename, sizeof state().pastresultsfilename, "DES");
        state().current_ciphername_selection = 0;
        state().current_testname_selection = 0;
        state().current_bitsize_selection = 0;
        state().current_handorblocksize_selectio = 0;
        state().returntomenu = state().finishedprogram = 0;
        if (scene.cipher_window) {
            main_page();
            set_menu_legend({legend, clear_legend});
            openselectciphernamewindow();
            set_menu_legend({});
        } else if (select_past_results()) {
            write_wait_snapshot();
        }
        finalise_selected_data();
    });
}

int tour(const fs::path& dir) {
    return tour_scenes(dir, "quarvel-retrieval-tour", kScenes, play);
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    return run_tour(argc, argv, "quarvel-retrieval-tour", "retrieval-tour", tour);
}

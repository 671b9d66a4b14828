// quarvel-retrieval-tour DIR: walks through every window of the past-results
// retrieval with key scripts over a set of result files, in the 640x480 and
// 640x350 layouts and in monochrome, and keeps the screen of each wait, and
// the screen the choice ends on, as DIR/<layout>/<scene>-<n>.png. The
// message files are the program's own.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/retrieval.h"
#include "archive/retrieval_reading.h"
#include "archive/save_windows.h"
#include "platform/graphics.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/snapshots.h"
#include "state/program_state.h"
#include "tests/tour_variants.h"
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

void write(const std::string& name, const std::string& text) {
    if (std::FILE* f = std::fopen(name.c_str(), "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

void result_files() {
    const std::string heading = "#Quarvel archive: DES\n";
    write("FREQ_0.RST", heading + "DATA1.BIN 80000 0.4716548 12/05/97\n" +
                            "DATA1.BIN 1600000 0.0312500 12/05/97\n" +
                            "DATA2.BIN 80000 0.9183000 12/05/97\n");
    write("POKR_0.RST", heading + "DATA1.BIN 80000 0.9183000 12/05/97 4\n" +
                            "DATA2.BIN 80000 0.0005127 12/05/97 8\n" +
                            "DATA1.BIN 16000 0.2500000 12/05/97 6\n");
}

void legend();

// The main page as the cipher window finds it: a framed page in the
// cross-hatch and a key legend at the bottom.
void main_page() {
    setbkcolor(state.prettycolors ? BLUE : BLACK);
    cleardevice();
    full_screen_viewport();
    setfillstyle(XHATCH_FILL, state.prettycolors ? GREEN : DARKGRAY);
    bar3d(0, 0, getmaxx(), getmaxy(), 0, 0);
    setcolor(WHITE);
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(15, 100, 205, 400 - (state.vgascreen ? 0 : 100), 0, 0);
    legend();
    small_font(3, 2);
}

void legend() {
    setcolor(WHITE);
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(50, getmaxy() - 17, 590, getmaxy() - 3, 0, 0);
}

void clear_legend() {
    setfillstyle(XHATCH_FILL, state.prettycolors ? GREEN : DARKGRAY);
    bar(5, getmaxy() - 17, 634, getmaxy() - 3);
}

int play(const Scene& scene, const fs::path& out) {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    if (scene.names) write("cphnames.rst", "DES 0\nAES 1\nSERPENT 2\n");
    result_files();
    std::snprintf(state.pastresultsfilename, sizeof state.pastresultsfilename, "DES");
    state.current_ciphername_selection = 0;
    state.current_testname_selection = 0;
    state.current_bitsize_selection = 0;
    state.current_handorblocksize_selectio = 0;
    state.returntomenu = state.finishedprogram = 0;

    std::vector<ScriptKey> keys;
    std::string error;
    if (!parse_key_script(scene.keys, &keys, &error)) quarvel::end_program(1, error + "\n");
    clear_keys();
    set_key_script(keys);
    const fs::path snaps = fs::current_path() / "snaps";
    if (!set_snapshot_directory(snaps.string(), &error)) quarvel::end_program(1, error + "\n");
    if (scene.cipher_window) {
        main_page();
        set_menu_legend({legend, clear_legend});
        openselectciphernamewindow();
        set_menu_legend({});
    } else if (select_past_results()) {
        write_wait_snapshot();
    }
    finalise_selected_data();
    set_snapshot_directory("", nullptr);
    clear_key_script();
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(snaps)) {
        const std::string n = entry.path().stem().string().substr(4);
        fs::copy_file(entry.path(), out / (std::string(scene.name) + "-" + n + ".png"),
                      fs::copy_options::overwrite_existing);
        ++pictures;
    }
    return pictures;
}

int tour(const fs::path& dir) {
    const fs::path scratch = dir / "scratch";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path home = fs::current_path();
    fs::current_path(scratch);
    int written = 0;
    for (const TourVariant& variant : kTourVariants) {
        open_tour_variant(variant);
        const fs::path out = dir / variant.name;
        fs::create_directories(out);
        for (const Scene& scene : kScenes) {
            const int pictures = play(scene, out);
            if (pictures == 0) {
                std::fprintf(stderr, "quarvel-retrieval-tour: %s/%s: no window waited\n",
                             variant.name, scene.name);
                return 1;
            }
            written += pictures;
        }
        closegraph();
    }
    fs::current_path(home);
    fs::remove_all(scratch);
    std::printf("%d pictures in %s\n", written, dir.string().c_str());
    return 0;
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    return run_tour(argc, argv, "quarvel-retrieval-tour", "retrieval-tour", tour);
}

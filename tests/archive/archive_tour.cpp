// quarvel-archive-tour DIR: saves results over a result-menu page with key
// scripts that pass through every save window, in the 640x480 and 640x350
// layouts and in monochrome, and keeps the screen of each wait as
// DIR/<layout>/<scene>-<n>.png. The message files are the program's own.
#include <cstdio>
#include <filesystem>
#include <string>

#include "archive/save_windows.h"
#include "archive/saving.h"
#include "engine/test_table.h"
#include "platform/graphics.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "tests/tour_snapshots.h"
#include "ui/window.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

struct Scene {
    const char* name;
    const char* names;    // cphnames.rst before
    const char* archive;  // FREQ_0.RST before ("" for none)
    const char* keys;
    bool unwritable;  // a folder in the archive file's place
    const char* data_file = "DATA1.BIN";
};
constexpr Scene kScenes[] = {
    {"choose", "DES 0\nAES 1\n", "", "<UP><ENTER>", false},
    {"newcipher", "DES 0\nAES 1\n", "", "<DOWN><DOWN><ENTER>TRIPLE<F1><ESC>-DES<ENTER>", false},
    {"recorded", "DES 0\n", "#Quarvel archive: DES\nDATA1.BIN 80000 0.4716548 12/05/97\n",
     "<UP><ENTER>N", false},
    {"notsaved", "DES 0\n", "", "<UP><ENTER><ESC>", true},
    {"blankinname", "DES 0\n", "", "<ESC>", false, "DATA 1.BIN"},
};

// The result menu's key legend on the bottom edge, which the save windows
// take away and draw again.
void clear_result_menu_legend() {
    quarvel::paint_over({5, getmaxy() - 15, 634, getmaxy() - 2});
}
void result_menu_legend() {
    clear_result_menu_legend();
    setcolor(WHITE);
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(50, getmaxy() - 15, 590, getmaxy() - 2, 0, 0);
}

// The result menu as saving finds it: a framed page, the menu's panel and the
// cross-hatch over the area of the save windows, and its legend.
void result_menu_page() {
    setbkcolor(BLUE);
    cleardevice();
    quarvel::full_screen_viewport();
    setcolor(YELLOW);
    rectangle(0, 0, getmaxx(), getmaxy());
    setcolor(WHITE);
    setfillstyle(state().prettycolors ? SOLID_FILL : EMPTY_FILL, GREEN);
    bar3d(15, state().vgascreen ? 275 : 195, 205, state().vgascreen ? 430 : 330, 0, 0);
    quarvel::paint_over(save_backdrop());
    result_menu_legend();
    setfillstyle(EMPTY_FILL, BLACK);
    quarvel::small_font(3, 2);
}

int play(const Scene& scene, const fs::path& out) {
    empty_current_folder();
    return snapshots_of(scene.keys, out, scene.name, [&] {
        write_scene_file("cphnames.rst", scene.names);
        if (*scene.archive) write_scene_file("FREQ_0.RST", scene.archive);
        if (scene.unwritable) fs::create_directory("FREQ_0.RST");
        std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s", scene.data_file);
        state().inputfilename = state().inbuffer;
        state().n = 80000;
        fields().ta_pr = 0.4716548f;
        std::snprintf(fields().timedate, sizeof fields().timedate, "12/05/97");
        result_menu_page();
        set_menu_legend({result_menu_legend, clear_result_menu_legend});
        saveresults(static_cast<int16_t>(TestId::Frequency));
        set_menu_legend({});
    });
}

int tour(const fs::path& dir) {
    return tour_scenes(dir, "quarvel-archive-tour", kScenes, play);
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    return run_tour(argc, argv, "quarvel-archive-tour", "archive-tour", tour);
}

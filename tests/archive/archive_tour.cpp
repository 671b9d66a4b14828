// quarvel-archive-tour DIR: saves results over a result-menu page with key
// scripts that pass through every save window, in the 640x480 and 640x350
// layouts and in monochrome, and keeps the screen of each wait as
// DIR/<layout>/<scene>-<n>.png. The message files are the program's own.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/save_windows.h"
#include "archive/saving.h"
#include "engine/test_table.h"
#include "platform/graphics.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/snapshots.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "tests/tour_variants.h"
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
};
constexpr Scene kScenes[] = {
    {"choose", "DES 0\nAES 1\n", "", "<UP><ENTER>", false},
    {"newcipher", "DES 0\nAES 1\n", "", "<DOWN><DOWN><ENTER>TRIPLE-DES<ENTER>", false},
    {"recorded", "DES 0\n", "#Quarvel archive: DES\nDATA1.BIN 80000 0.4716548 12/05/97\n",
     "<UP><ENTER>N", false},
    {"notsaved", "DES 0\n", "", "<UP><ENTER><ESC>", true},
};

// The result menu as saving finds it: a framed page, the menu's panel and the
// cross-hatch over the area of the save windows.
void result_menu_page() {
    setbkcolor(BLUE);
    cleardevice();
    quarvel::full_screen_viewport();
    setcolor(YELLOW);
    rectangle(0, 0, getmaxx(), getmaxy());
    setcolor(WHITE);
    setfillstyle(state.prettycolors ? SOLID_FILL : EMPTY_FILL, GREEN);
    bar3d(15, state.vgascreen ? 275 : 195, 205, state.vgascreen ? 430 : 350, 0, 0);
    quarvel::paint_over({230, 240, 630, 460});
    quarvel::paint_over({5, getmaxy() - 15, 634, getmaxy() - 2});
    setfillstyle(EMPTY_FILL, BLACK);
    quarvel::small_font(3, 2);
}

void write(const std::string& name, const char* text) {
    if (std::FILE* f = std::fopen(name.c_str(), "w")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

int play(const Scene& scene, const fs::path& out) {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    write("cphnames.rst", scene.names);
    if (*scene.archive) write("FREQ_0.RST", scene.archive);
    if (scene.unwritable) fs::create_directory("FREQ_0.RST");
    std::snprintf(state.inbuffer, sizeof state.inbuffer, "DATA1.BIN");
    state.inputfilename = state.inbuffer;
    state.n = 80000;
    fields.ta_pr = 0.4716548f;
    std::snprintf(fields.timedate, sizeof fields.timedate, "12/05/97");

    std::vector<ScriptKey> keys;
    std::string error;
    if (!parse_key_script(scene.keys, &keys, &error)) quarvel::end_program(1, error + "\n");
    clear_keys();
    set_key_script(keys);
    const fs::path snaps = fs::current_path() / "snaps";
    if (!set_snapshot_directory(snaps.string(), &error)) quarvel::end_program(1, error + "\n");
    result_menu_page();
    saveresults(static_cast<int16_t>(TestId::Frequency));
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
                std::fprintf(stderr, "quarvel-archive-tour: %s/%s: no window waited\n",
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
    return run_tour(argc, argv, "quarvel-archive-tour", "archive-tour", tour);
}

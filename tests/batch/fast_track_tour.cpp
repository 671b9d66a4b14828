// quarvel-fast-track-tour DIR: the fast track from the main page headless, in
// the 640x480 and 640x350 layouts and in monochrome, with a snapshot at every
// key wait and at the start of each test of a run, into DIR/<layout>/: the
// several-files question, the file list and its notices, the table in its
// cells, the too-large window, the running columns, and a run over the
// current file alone whose table waits for Esc.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "batch/fast_track.h"
#include "engine/run_settings.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/snapshots.h"
#include "shell/page_loop.h"
#include "state/program_state.h"
#include "tests/tour_variants.h"
#include "ui/keys.h"
#include "ui/run_screens.h"
#include "ui/test_dialogs.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kToFastTrack =
    "<SPACE> <SPACE> <SPACE> <BKSP><BKSP><BKSP>K1.BIN<ENTER> <ENTER> <SPACE>"
    "<DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><ENTER>";
// Three files with a name that does not open and a file too small between
// them; in the table a bit size too large, a test unticked, the hand size and
// the block length chosen; the assessment left at once.
constexpr const char* kSeveral =
    "Y K2.BIN<ENTER> NONE.BIN<ENTER><ESC> TINY.BIN<ENTER><ESC> K3.BIN<ENTER> <ENTER>"
    "<RIGHT><BKSP><BKSP><BKSP><BKSP><BKSP>99999999<ENTER> N <DOWN><RIGHT><RIGHT><UP><ENTER>"
    "<DOWN><DOWN><DOWN><RIGHT><ENTER><F10> <ESC>";
constexpr const char* kOne = "N <F10> <ESC>";

void write_data(const fs::path& path, std::size_t bytes, unsigned seed) {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < bytes; ++i) {
        seed = seed * 1103515245 + 12345;
        out.put(static_cast<char>(seed >> 16));
    }
}

// Plays `keys` from the intro page; false when the program did not end as
// the script's end makes it (Alt-X on the main page).
bool play(const std::string& keys, const fs::path& snaps) {
    std::vector<ScriptKey> parsed;
    std::string error;
    if (!parse_key_script(keys, &parsed, &error) ||
        !set_snapshot_directory(snaps.string(), &error)) {
        std::fprintf(stderr, "quarvel-fast-track-tour: %s\n", error.c_str());
        return false;
    }
    set_key_script(parsed);
    const int status = run_program([] {
        run_page_loop();
        return 0;
    });
    clear_key_script();
    set_snapshot_directory("", nullptr);
    return status == 0;
}

// The list's notice that it is full, over the file list.
void full_list_notice(const fs::path& snaps) {
    int driver = state.vgascreen ? VGA : EGA, mode = state.vgascreen ? VGAHI : EGAHI;
    initgraph(&driver, &mode, "");
    if (state.prettycolors) setbkcolor(BLUE);
    std::vector<ScriptKey> keys;
    parse_key_script("Y K2.BIN<ENTER><ESC>", &keys, nullptr);
    set_key_script(keys);
    scrtest(9);
    gettestfilenames();
    clear_key_script();
    set_snapshot_directory(snaps.string(), nullptr);
    openmaxnumberoffileswindow();
    write_wait_snapshot();
    closemaxnumberoffileswindow();
    set_snapshot_directory("", nullptr);
    closegraph();
}

int tour(const fs::path& dir) {
    const fs::path work = dir / "work";
    fs::remove_all(dir);
    fs::create_directories(work);
    fs::current_path(work);
    for (int k = 1; k <= 3; ++k) write_data("K" + std::to_string(k) + ".BIN", 4000, k);
    write_data("TINY.BIN", 11, 9);
    install_run_screens();
    // The running columns: a snapshot as each test of a run starts reading.
    double last = 1;
    run_settings().progress = [&last](double fraction) {
        if (fraction < last) write_wait_snapshot();
        last = fraction;
    };
    for (const TourVariant& variant : kTourVariants) {
        const struct {
            const char* name;
            std::string keys;
        } scenes[] = {{"several", std::string(kToFastTrack) + kSeveral},
                      {"one", std::string(kToFastTrack) + kOne}};
        for (const auto& scene : scenes) {
            reset_state();
            reset_keyboard();
            state.vgascreen = static_cast<int8_t>(variant.vga);
            state.prettycolors = static_cast<int8_t>(variant.pretty);
            last = 1;
            if (!play(scene.keys, dir / variant.name / scene.name)) {
                std::fprintf(stderr,
                             "quarvel-fast-track-tour: %s/%s did not end on the main page\n",
                             variant.name, scene.name);
                return 1;
            }
            fs::remove("RESULT.DAT");
        }
        full_list_notice(dir / variant.name / "full");
    }
    fs::current_path(dir);
    fs::remove_all(work);
    return 0;
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    return run_tour(argc, argv, "quarvel-fast-track-tour", "fast-track-tour", tour);
}

// quarvel-fast-track-tour DIR: the fast track from the main page headless, in
// the 640x480 and 640x350 layouts and in monochrome, with a snapshot at every
// key wait and at the start of each test of a run, as
// DIR/<layout>/<scene>-<n>.png: the
// several-files question, the file list and its notices, the table in its
// cells, the too-large window, the running columns, and a run over the
// current file alone whose table waits for Esc.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/run_settings.h"
#include "fast_track/fast_track.h"
#include "platform/memory.h"
#include "platform/program_end.h"
#include "platform/snapshots.h"
#include "shell/page_loop.h"
#include "state/program_state.h"
#include "tests/tour_snapshots.h"
#include "tests/tour_variants.h"
#include "ui/run_screens.h"
#include "ui/test_dialogs.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

// Lifts a memory override at the end of a scene.
struct MemoryOverrideEnd {
    ~MemoryOverrideEnd() { set_memory_override(std::nullopt); }
};

constexpr const char* kToFastTrack =
    "<SPACE> <SPACE> <SPACE> <BKSP><BKSP><BKSP>K1.BIN<ENTER> <ENTER> <SPACE>"
    "<DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><ENTER>";
// Three files with a name that does not open and a file too small between
// them; in the table a bit size too large, a test unticked, the hand size and
// the block length chosen; the assessment left at once.
constexpr const char* kSeveral =
    "Y K2.BIN<ENTER> <F1><ESC>NONE.BIN<ENTER><ESC> TINY.BIN<ENTER><ESC> K3.BIN<ENTER> <ENTER>"
    "<RIGHT><BKSP><BKSP><BKSP><BKSP><BKSP>99999999<ENTER> N <DOWN><RIGHT><RIGHT><UP><ENTER>"
    "<DOWN><DOWN><DOWN><RIGHT><ENTER><F10> <ESC>";
constexpr const char* kOne = "N <F10> <ESC>";
// Two files with too little memory for the complexity tests: each memory
// window answered with Space, then the Sequence Complexity view.
constexpr const char* kMemory =
    "Y K2.BIN<ENTER> <SPACE> <F10> <SPACE> <SPACE> <SPACE> <SPACE> <ENTER><DOWN><DOWN><ENTER>"
    "<ESC><ESC>";

void write_data(const fs::path& path, std::size_t bytes, unsigned seed) {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < bytes; ++i) {
        seed = seed * 1103515245 + 12345;
        out.put(static_cast<char>(seed >> 16));
    }
}

// The program from the intro page under the scene's keys; it ends where the
// script runs out, on the main page, with Alt-X.
void whole_program(const char* scene) {
    if (run_program([] {
            run_page_loop();
            return 0;
        }) != 0)
        end_program(1, std::string(scene) + " did not end on the main page\n");
    std::filesystem::remove("RESULT.DAT");
}

// The list's notice that it is full, over the file list.
void full_list_notice() {
    if (state().prettycolors) setbkcolor(BLUE);
    scrtest(9);
    gettestfilenames();
    openmaxnumberoffileswindow();
    write_wait_snapshot();
    closemaxnumberoffileswindow();
}

struct Scene {
    const char* name;
    std::string keys;
    bool program;        // the whole program, else the full list's notice
    int64_t memory = 0;  // the memory the complexity tests may take, when not 0
};

int tour(const fs::path& dir) {
    install_run_screens();
    // The running columns: a snapshot as each test of a run starts reading.
    double last = 1;
    run_settings().progress = [&last](double fraction) {
        if (fraction < last) write_wait_snapshot();
        last = fraction;
    };
    const Scene scenes[] = {{"several", std::string(kToFastTrack) + kSeveral, true},
                            {"one", std::string(kToFastTrack) + kOne, true},
                            {"full", "Y K2.BIN<ENTER><ESC>", false},
                            {"memory", std::string(kToFastTrack) + kMemory, true, 700}};
    return tour_scenes(dir, "quarvel-fast-track-tour", scenes,
                       [&last](const Scene& scene, const fs::path& out) {
                           for (int k = 1; k <= 3; ++k)
                               write_data("K" + std::to_string(k) + ".BIN", 4000, k);
                           write_data("TINY.BIN", 11, 9);
                           last = 1;
                           if (scene.memory) set_memory_override(scene.memory);
                           const MemoryOverrideEnd memory_end;
                           return snapshots_of(scene.keys.c_str(), out, scene.name, [&scene] {
                               if (scene.program)
                                   whole_program(scene.name);
                               else
                                   full_list_notice();
                           });
                       });
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    return run_tour(argc, argv, "quarvel-fast-track-tour", "fast-track-tour", tour);
}

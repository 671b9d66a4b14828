// quarvel-page-tour DIR: walks every page and menu of the program headless,
// in the 640x480 and 640x350 layouts and in the monochrome variant, and
// writes a snapshot at every key wait into DIR/640x480, DIR/640x350 and
// DIR/mono (snap0001.png, ...), drawn with the
// program's own texts, for anyone to look at.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/snapshots.h"
#include "shell/page_loop.h"
#include "state/program_state.h"
#include "tests/tour_variants.h"
#include "ui/run_screens.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

// Intro; the information screens one by one; the names, with the field's
// help, a name that does not open, the chooser and its help; the main page
// with a help window and the file-too-small window; a Frequency run and its
// result menu with help, closing prompt and M; a Linear Complexity run and
// its six-entry menu; the main page's closing prompt, M, and Esc back.
constexpr const char* kTour =
    "<SPACE> <ENTER><ENTER><ENTER><ENTER><ENTER><SPACE> <SPACE>"
    "<F1><ESC> <BKSP><BKSP><BKSP>NONE.BIN<ENTER> <ESC>"
    "<BKSP><BKSP><BKSP><BKSP><BKSP><BKSP><BKSP><BKSP>*.BIN<ENTER> <F1><ESC> <RIGHT><ENTER>"
    "<ENTER> <SPACE>"
    "<F1><ESC> <UP><UP><UP><ENTER><ESC> <UP><UP><UP><UP><UP><UP><UP>"
    "<ENTER><SPACE>8000<ENTER> <F1><ESC> <DOWN><F1><ESC> <UP> <ESC> M <ESC> <ESC>"
    "<DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><ENTER><SPACE>8000<ENTER> <UP><F1><ESC> <ESC> <ESC>"
    "<ESC> m <ESC> <ESC>";

void write_file(const fs::path& path, std::size_t bytes, unsigned seed) {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < bytes; ++i) {
        seed = seed * 1103515245 + 12345;
        out.put(static_cast<char>(seed >> 16));
    }
}

int tour(const fs::path& out) {
    const fs::path work = out / "work";
    fs::remove_all(out);
    fs::create_directories(work);
    fs::current_path(work);
    write_file("A.BIN", 3000, 1);
    write_file("B.BIN", 3029, 2);
    install_run_screens();
    for (const TourVariant& variant : kTourVariants) {
        reset_state();
        state().prettycolors = static_cast<int8_t>(variant.pretty);
        reset_keyboard();
        std::vector<ScriptKey> keys;
        std::string error;
        if (!parse_key_script(kTour, &keys, &error) ||
            !set_snapshot_directory((out / variant.name).string(), &error)) {
            std::fprintf(stderr, "quarvel-page-tour: %s\n", error.c_str());
            return 1;
        }
        set_key_script(keys);
        state().vgascreen = static_cast<int8_t>(variant.vga);
        const int page = run_page_loop();
        // The tour ends on the data-file page, where the script runs out.
        if (page != 1) {
            std::fprintf(stderr, "quarvel-page-tour: %s ended on page %d\n", variant.name, page);
            return 1;
        }
        fs::remove("RESULT.DAT");
    }
    set_snapshot_directory("", nullptr);
    fs::current_path(out);
    fs::remove_all(work);
    return 0;
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quarvel-page-tour DIR\n");
        return 2;
    }
    return run_tour(argc, argv, "quarvel-page-tour", "page-tour", tour);
}

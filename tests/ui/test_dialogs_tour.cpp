// quarvel-test-dialogs-tour DIR: the windows of an interactive test run on
// their test screens, in the 640x480 and 640x350 layouts and in the
// monochrome variant, one PNG each in DIR: every heading, introduction and
// data-size dialog (the Universal test's with a short and a long file), the
// time and test message windows with the bar half-way, the memory-limitation
// window and both too-large windows. The dialogs are taken while they wait
// for their last key. The message and help files are the program's own.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/key_script.h"
#include "platform/program_end.h"
#include "platform/snapshots.h"
#include "platform/surface.h"
#include "state/program_state.h"
#include "tests/tour_variants.h"
#include "ui/data_size_dialog.h"
#include "ui/file_error_windows.h"
#include "ui/run_screens.h"
#include "ui/test_dialogs.h"
#include "ui/too_large_window.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

struct Variant {
    const char* name;
    int vga, pretty;
};
constexpr Variant kVariants[] = {{"640x480", 1, 1}, {"640x350", 0, 1}, {"mono", 1, 0}};

struct Shot {
    std::string name;
    std::function<void()> draw;
    // Keys the drawing waits for; the picture is the screen while it waits
    // for the last of them.
    std::string keys;
};

std::vector<Shot> shots() {
    std::vector<Shot> list;
    for (int code = 0; code <= 10; ++code)
        list.push_back({"screen" + std::to_string(code), [code] { scrtest(code); }, ""});
    for (int code = 0; code <= 7; ++code) {
        list.push_back({"intro" + std::to_string(code),
                        [code] {
                            scrtest(code);
                            opentestintrowindow(code);
                        },
                        ""});
        const std::string keys = code == 3   ? "8000<ENTER>4<ENTER>"
                                 : code == 7 ? "2<ENTER><ENTER>"
                                             : "8000<ENTER>";
        list.push_back({"datasize" + std::to_string(code),
                        [code] {
                            state().filesize = 3030;
                            scrtest(code);
                            getdatasize(code);
                        },
                        keys});
        list.push_back({"reading" + std::to_string(code),
                        [code] {
                            scrtest(code);
                            opentimewindow();
                            opentestmessagewindow(code);
                            if (code == 5 || code == 6) testmessage();
                            quarvel::RunScreens().show_progress(static_cast<TestId>(code),
                                                                code == 7 ? 12 : 5);
                        },
                        ""});
    }
    list.push_back({"datasize7-longfile",
                    [] {
                        state().filesize = 1292800;
                        scrtest(7);
                        getdatasize(7);
                    },
                    "11<ENTER><ENTER>"});
    list.push_back({"memorylimitation",
                    [] {
                        state().n = 1234500;
                        scrtest(5);
                        opentestmessagewindow(5);
                        memorylimitationmessage(0);
                    },
                    "<SPACE>"});
    // The too-large window over the data-size dialog, and as the fast track shows it.
    list.push_back({"toolarge0",
                    [] {
                        state().filesize = 1000;
                        scrtest(0);
                        getdatasize(0);
                    },
                    "9000<ENTER><SPACE>"});
    list.push_back({"toolarge1",
                    [] {
                        scrtest(9);
                        opentoolargeNwindow(1);
                    },
                    ""});
    // The window of a run that cannot be made, over the Runs test's screen.
    list.push_back({"cannotrun",
                    [] {
                        scrtest(4);
                        openrunrefusedmessage("The data file SMALL.BIN holds fewer than 6 bytes\n");
                    },
                    ""});
    return list;
}

// Draws `shot`, waiting on its keys, and writes its picture to `png`.
bool take(const Shot& shot, const fs::path& png, const fs::path& scratch) {
    std::string error;
    if (shot.keys.empty()) {
        shot.draw();
    } else {
        std::vector<ScriptKey> keys;
        if (!parse_key_script(shot.keys, &keys, &error)) quarvel::end_program(1, error + "\n");
        fs::remove_all(scratch);
        set_key_script(keys);
        if (!set_snapshot_directory(scratch.string(), &error))
            quarvel::end_program(1, error + "\n");
        shot.draw();
        set_snapshot_directory("", nullptr);
        clear_key_script();
        char last[16];
        std::snprintf(last, sizeof last, "snap%04zu.png", keys.size());
        fs::copy_file(scratch / last, png, fs::copy_options::overwrite_existing);
        return true;
    }
    if (!write_surface_png(png.string(), &error)) {
        std::fprintf(stderr, "quarvel-test-dialogs-tour: %s\n", error.c_str());
        return false;
    }
    return true;
}

int tour(const fs::path& dir) {
    int written = 0;
    for (const Variant& variant : kVariants) {
        const fs::path out = dir / variant.name;
        fs::create_directories(out);
        for (const Shot& shot : shots()) {
            reset_state();
            state().vgascreen = static_cast<int8_t>(variant.vga);
            state().prettycolors = static_cast<int8_t>(variant.pretty);
            std::snprintf(state().pastresultsfilename, sizeof state().pastresultsfilename,
                          "TRIPLE-DES");
            int driver = variant.vga ? VGA : EGA, mode = variant.vga ? VGAHI : EGAHI;
            initgraph(&driver, &mode, "");
            setmonochrome(variant.pretty == 0);
            if (!take(shot, out / (shot.name + ".png"), dir / "snaps")) return 1;
            closegraph();
            ++written;
        }
    }
    fs::remove_all(dir / "snaps");
    std::printf("%d pictures in %s\n", written, dir.string().c_str());
    return 0;
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    return run_tour(argc, argv, "quarvel-test-dialogs-tour", "test-dialogs-tour", tour);
}

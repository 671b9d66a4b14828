// quarvel-numeric-windows-tour DIR: runs every test on the three bundled
// samples and keeps the numeric results window, once with the data window and
// once after the reference run with the reference window, in the 640x480 and
// 640x350 layouts and in monochrome, as
// DIR/<layout>/<test>-<sample>-{data,reference}.png, and the reference
// window's two notices as DIR/<layout>/notice-{bits,missing}.png.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/test_table.h"
#include "platform/graphics.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/snapshots.h"
#include "results/numeric_windows.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "tests/tour_variants.h"
#include "ui/run_screens.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSamples[] = {"keystream", "biased", "lfsr"};

// The keys of each test's dialogs: 80 000 bits, hands of 4 bits, L = 5.
const char* dialog_keys(TestId test) {
    switch (test) {
        case TestId::Poker:
            return "<SPACE>80000<ENTER>4<ENTER>";
        case TestId::Universal:
            return "<SPACE>5<ENTER>";
        default:
            return "<SPACE>80000<ENTER>";
    }
}

void type(const char* script) {
    std::vector<ScriptKey> keys;
    std::string error;
    if (!parse_key_script(script, &keys, &error)) end_program(1, error + "\n");
    for (const ScriptKey& k : keys) k.extended ? push_extended_key(k.code) : push_key(k.code);
}

// The result menu's page as the windows find it.
void result_menu_page() {
    if (state().prettycolors) setbkcolor(BLUE);
    cleardevice();
    full_screen_viewport();
    tint(YELLOW);
    rectangle(0, 0, getmaxx(), getmaxy());
    crosshatch(5, getmaxy() - 15, 634, getmaxy() - 2);
    tint(WHITE);
    small_font(3, 2);
}

// Shows the windows until the scripted Esc and keeps the screen of the wait
// as `picture`. False when no picture was taken.
bool show(TestId test, int8_t includedatawindow, const fs::path& picture) {
    const fs::path snaps = fs::current_path() / "snaps";
    fs::remove_all(snaps);
    std::string error;
    if (!set_snapshot_directory(snaps.string(), &error)) end_program(1, error + "\n");
    set_key_script({{27, false}});
    results(static_cast<int16_t>(test), includedatawindow);
    set_snapshot_directory("", nullptr);
    clear_key_script();
    const fs::path first = snaps / "snap0001.png";
    if (!fs::exists(first)) return false;
    fs::copy_file(first, picture, fs::copy_options::overwrite_existing);
    return true;
}

int tour(const fs::path& dir) {
    const TourScratch scratch(dir);
    RunScreens screens;
    int written = 0;
    for (const TourVariant& variant : kTourVariants) {
        const fs::path out = dir / variant.name;
        fs::create_directories(out);
        for (const char* sample : kSamples) {
            std::string file = std::string(sample).substr(0, 8) + ".BIN";
            for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            fs::copy_file(fs::path(QUARVEL_SAMPLES) / (std::string(sample) + ".bin"), file,
                          fs::copy_options::overwrite_existing);
            for (int t = 0; t < kTestCount; ++t) {
                const TestId test = static_cast<TestId>(t);
                open_tour_variant(variant);
                install_test_screens(&screens);
                std::snprintf(state().outbuffer, sizeof state().outbuffer, "RESULT.DAT");
                state().outputfilename = state().outbuffer;
                std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s", file.c_str());
                state().inputfilename = state().inbuffer;
                state().filesize = static_cast<int32_t>(fs::file_size(file));
                type(dialog_keys(test));
                test_info(test).operation(0, state().inputfilename);
                if (state().finishedprogram || state().returntomenu) {
                    std::fprintf(stderr, "quarvel-numeric-windows-tour: %s on %s did not finish\n",
                                 test_info(test).name, sample);
                    return 1;
                }
                const std::string stem = std::to_string(t) + "-" + sample;
                result_menu_page();
                bool taken = show(test, 1, out / (stem + "-data.png"));
                state().destest = 1;
                test_info(test).reference();
                result_menu_page();
                taken = taken && show(test, 0, out / (stem + "-reference.png"));
                if (t == 0 && sample == kSamples[0]) {
                    // The reference window's notices: too many bits, no des.dat.
                    const int32_t bits = state().n;
                    state().n = 2000000;
                    taken = taken && show(test, 0, out / "notice-bits.png");
                    state().n = bits;
                    state().desmissing = 1;
                    taken = taken && show(test, 0, out / "notice-missing.png");
                    written += 2;
                }
                install_test_screens(nullptr);
                closegraph();
                if (!taken) {
                    std::fprintf(stderr, "quarvel-numeric-windows-tour: %s/%s: no wait\n",
                                 variant.name, stem.c_str());
                    return 1;
                }
                written += 2;
            }
        }
    }
    std::printf("%d pictures in %s\n", written, dir.string().c_str());
    return 0;
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    return run_tour(argc, argv, "quarvel-numeric-windows-tour", "numeric-windows-tour", tour);
}

// quarvel-toolkit-tour DIR: draws every window and editor of the screen
// toolkit on a page background, in the 640x480 and 640x350 layouts and in the
// monochrome variant, and writes one PNG per window into DIR. The message and
// help files are the program's own; a missing one fails the tour.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/snapshots.h"
#include "platform/surface.h"
#include "state/program_state.h"
#include "tests/tour_variants.h"
#include "ui/chooser.h"
#include "ui/entry_fields.h"
#include "ui/file_error_windows.h"
#include "ui/help_windows.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

// The folder of the variant being drawn.
std::string tour_folder;

void type(const std::string& script) {
    std::vector<ScriptKey> keys;
    std::string error;
    if (!parse_key_script(script, &keys, &error)) quarvel::end_program(1, error + "\n");
    for (const ScriptKey& k : keys) k.extended ? push_extended_key(k.code) : push_key(k.code);
}

// A page like the program's: the cross-hatch pattern, outlined, with the
// common text setting.
void page() {
    setbkcolor(BLACK);
    cleardevice();
    quarvel::full_screen_viewport();
    setcolor(YELLOW);
    setfillstyle(XHATCH_FILL, state().prettycolors ? GREEN : DARKGRAY);
    bar3d(0, 0, getmaxx(), getmaxy(), 0, 0);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    quarvel::small_font(3, 2);
    // The fields' fill of the monochrome pages.
    if (!state().prettycolors) setfillstyle(SOLID_FILL, LIGHTGRAY);
}

struct Shot {
    std::string name;
    std::function<void()> draw;
    bool help_window = false;  // its lines must stay inside the inner area
};

std::vector<uint8_t> pixels() {
    const SurfaceView v = surface_view();
    return std::vector<uint8_t>(v.pixels, v.pixels + v.width * v.height);
}

// A help window's lines are clipped at its inner area, 10 pixels inside the
// frame: a line that reaches the inner area's side columns has been cut. The
// window is the area that changed; the rows of the prompt are left out.
bool lines_cut(const std::vector<uint8_t>& before) {
    const SurfaceView v = surface_view();
    int left = v.width, top = v.height, right = -1, bottom = -1;
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x)
            if (v.pixels[y * v.width + x] != before[y * v.width + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return false;
    for (int y = top + 10; y <= bottom - 20; ++y)
        for (int x : {left + 10, right - 10})
            if (v.pixels[y * v.width + x] != BLACK) return true;
    return false;
}

std::vector<Shot> shots() {
    std::vector<Shot> list;
    const auto add = [&](std::string name, std::function<void()> draw) {
        const bool help =
            name.find("help") != std::string::npos && name.find("getfilename") == std::string::npos;
        list.push_back({std::move(name), std::move(draw), help});
    };
    for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 31, 41, 51, 61, 71, 81, 96, 97})
        add("menuhelp" + std::to_string(code), [code] {
            setcolor(WHITE);
            openhelp(static_cast<int8_t>(code));
        });
    for (int code : {0, 5, 7, 97, 99})
        add("entryhelp" + std::to_string(code),
            [code] { openhelpwindow(static_cast<int8_t>(code)); });
    for (int code = 1; code <= 8; ++code) {
        const auto c = static_cast<int8_t>(code);
        add("graphicalhelp" + std::to_string(code), [c] { openhelpgraphicalresult(c); });
        add("numericalhelp" + std::to_string(code), [c] { openhelpnumericalresult(c); });
        add("interpretationhelp" + std::to_string(code), [c] { openhelpinterpretation(c); });
    }
    add("deshelp", openhelpDES);
    add("pastresultshelp", openhelppastresults);
    add("fileerror", openfileerrormessage);
    add("outfileerror", openoutfileerrormessage);
    add("reportwriteerror", openreportwriteerrormessage);
    add("reportisdataerror", openreportisdataerrormessage);

    add("getfilename", [] {
        std::snprintf(state().inbuffer, sizeof state().inbuffer, "C:\\DATA\\");
        type("keystrm.bin<ENTER>");
        getfilename(150, 400 - (state().vgascreen ? 0 : 120), 33, state().inbuffer);
    });
    // F1 in a text editor: the help window while it waits for Esc (taken by
    // the wait snapshots), then the page's bottom texts drawn again.
    add("getfilename-afterhelp", [] {
        const fs::path snaps = fs::current_path() / "snaps";
        std::vector<ScriptKey> keys;
        std::string error;
        parse_key_script("a<F1><ESC><ENTER>", &keys, &error);
        set_key_script(keys);
        set_snapshot_directory(snaps.string(), &error);
        state().inbuffer[0] = '\0';
        getfilename(150, 400 - (state().vgascreen ? 0 : 120), 33, state().inbuffer);
        set_snapshot_directory("", nullptr);
        clear_key_script();
        fs::copy_file(snaps / "snap0003.png", fs::path(tour_folder) / "getfilename-help.png",
                      fs::copy_options::overwrite_existing);
        fs::remove_all(snaps);
    });
    add("getfilenamefasttrack", [] {
        std::snprintf(state().inbuffer, sizeof state().inbuffer, "SAMPLE");
        type("2.bin<SPACE>");
        getfilenamefasttrack(150, 200, 33, state().inbuffer);
    });
    add("getciphername", [] {
        char name[26] = "";
        type("triple-des<ENTER>");
        getciphername(200, 250, 25, name);
    });
    add("getnumber", [] {
        type("800000<ENTER>");
        getnumber(305, 206, 0, 0);
    });
    add("getnum", [] {
        state().numberbuffer[0] = '\0';
        type("7<ENTER>");
        getnum(330, state().vgascreen ? 350 : 280, 2, 7, 0);
    });
    add("cursor-and-band", [] {
        setfillstyle(SOLID_FILL, YELLOW);
        quarvel::BlinkingCursor cursor(300, 200);
        for (int i = 0; i < 1500; ++i) cursor.poll();
        quarvel::ScopedViewport band({15, getmaxy() - 40, 624, getmaxy() - 20});
        for (int8_t row = 0; row < 20; ++row) randomline(row);
    });

    state().bitsize = {"8000", "80000", "1000000"};
    state().last_item_bitsize = 2;
    state().handorblocksize = {"4", "8", "16"};
    state().last_item_handorblocksize = 2;
    state().smallestfilesize = 600000;
    state().yesno[0] = state().yesno[3] = state().yesno[6] = 1;
    const struct {
        int code;
        const char* keys;
    } choices[] = {{0, "<DOWN><DOWN><ENTER>"},
                   {1, "<ENTER>"},
                   {3, "<DOWN><DOWN><DOWN><ENTER>"},
                   {4, "<ENTER>"},
                   {5, "<DOWN><ENTER>"},
                   {6, "<DOWN><ENTER>"},
                   {10, "<DOWN><DOWN><ENTER>"}};
    for (const auto& choice : choices) {
        const int code = choice.code;
        const std::string keys = choice.keys;
        add("makeachoice" + std::to_string(code), [code, keys] {
            std::FILE* names = std::fopen("cphnames.rst", "w");
            std::fputs("DES 0\nAES 1\nSERPENT 2\n", names);
            std::fclose(names);
            type(keys);
            makeachoice(static_cast<int8_t>(code), 200, 220);
        });
    }
    return list;
}

int tour(const fs::path& dir) {
    // The chooser's list file lives in a scratch folder of its own.
    const fs::path scratch = dir / "scratch";
    fs::create_directories(scratch);
    const fs::path home = fs::current_path();
    fs::current_path(scratch);
    int written = 0, cut = 0;
    for (const TourVariant& variant : kTourVariants) {
        open_tour_variant(variant);
        const fs::path out = dir / variant.name;
        fs::create_directories(out);
        tour_folder = out.string();
        for (const Shot& shot : shots()) {
            clear_keys();
            state().firstimage.clear();
            state().secondimage.clear();
            state().thirdimage.clear();
            page();
            const std::vector<uint8_t> before = pixels();
            shot.draw();
            if (shot.help_window && lines_cut(before)) {
                std::fprintf(stderr, "quarvel-toolkit-tour: %s/%s: a line is cut at the side\n",
                             variant.name, shot.name.c_str());
                ++cut;
            }
            std::string error;
            if (!write_surface_png((out / (shot.name + ".png")).string(), &error)) {
                std::fprintf(stderr, "quarvel-toolkit-tour: %s\n", error.c_str());
                return 1;
            }
            ++written;
        }
        closegraph();
    }
    fs::current_path(home);
    fs::remove_all(scratch);
    std::printf("%d pictures in %s\n", written, dir.string().c_str());
    return cut ? 1 : 0;
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    return run_tour(argc, argv, "quarvel-toolkit-tour", "tour", tour);
}

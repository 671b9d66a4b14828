// quarvel-assessment-tour DIR: runs the repeated-tests assessment over
// prepared collections with key scripts that pass through the menu, its help
// windows, the counts with their comments, both forms of Fisher's check, the
// complexity view and the fast track's test chooser, in the 640x480 and
// 640x350 layouts and in monochrome, and keeps the screen of each wait as
// DIR/<layout>/<scene>-<n>.png. The message files are the program's own.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "assessment_screens/assessment_screens.h"
#include "platform/graphics.h"
#include "state/program_state.h"
#include "tests/tour_snapshots.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

std::vector<float> spread(int n, std::vector<float> low) {
    for (int k = static_cast<int>(low.size()) + 1; k <= n; ++k) low.push_back((k - 0.5f) / n);
    return low;
}

// A retrieved collection of TestId `test`.
std::function<void()> retrieved(int8_t test, std::vector<float> rs) {
    return [test, rs] {
        std::snprintf(state().pastresultsfilename, sizeof state().pastresultsfilename,
                      "TRIPLE-DES");
        state().current_testname_selection = test;
        read_message_file(43);
        std::snprintf(state().resultstestname, sizeof state().resultstestname, "%s",
                      message_line(test).c_str());
        state().rs = rs;
        state().last_testresult_number = static_cast<int16_t>(rs.size() - 1);
        state().bits[test] = 80000;
        state().current_handorblocksize = 5;
    };
}

// A fast track over 12 files with four ticked tests.
void fast_track() {
    for (int i : {0, 3, 5, 7}) state().yesno[i] = 1;
    state().fr = spread(12, {0.01f, 0.03f});
    state().pk = spread(12, {});
    state().un = spread(11, {0.0004f});
    state().sc = {612, 640, 655, 630, 601, 644, 662, 590, 633, 648, 651, 629};
    for (int i = 0; i < 7; ++i) state().bits[i] = 8000;
    state().bits[5] = 8000;
    state().m = 4;
    state().blocksize = 6;
    state().smallestfilesize = 400000;
}

struct Scene {
    const char* name;
    std::function<void()> prepare;
    int8_t test, fflag;
    const char* keys;
};

const Scene kScenes[] = {
    {"counts", retrieved(0, spread(10, {0.01f, 0.04f})), 0, 0,
     "<F1><ESC><ENTER><SPACE><ESC><DOWN><F1><ESC><ESC>"},
    {"within", retrieved(3, spread(50, {0.02f, 0.04f})), 3, 0, "<ENTER><SPACE><ESC><ESC>"},
    {"chisquare", retrieved(1, spread(20, {})), 1, 0, "<DOWN><ENTER><ESC><ESC>"},
    {"normal", retrieved(7, spread(80, {})), 7, 0, "<DOWN><ENTER><ESC><ESC>"},
    {"reject", retrieved(4, std::vector<float>(30, 0.001f)), 4, 0, "<DOWN><ENTER><ESC><ESC>"},
    {"doubtful", retrieved(6, spread(60, {0.001f, 0.002f, 0.004f, 0.006f})), 6, 0,
     "<DOWN><ENTER><ESC><ESC>"},
    {"complexity", fast_track, 0, 1, "<ENTER><DOWN><DOWN><ENTER><ESC><ESC>"},
    {"fasttrack", fast_track, 0, 1,
     "<ENTER><DOWN><DOWN><DOWN><ENTER><SPACE><ESC><DOWN><ENTER><ENTER><ESC><ESC>"},
};

int play(const Scene& scene, const fs::path& out) {
    scene.prepare();
    return snapshots_of(scene.keys, out, scene.name, [&] {
        // The program's pages are drawn on blue.
        if (state().prettycolors) setbkcolor(BLUE);
        scrtest(10);
        dorepeatedtestsassessment(scene.test, scene.fflag);
    });
}

int tour(const fs::path& dir) {
    return tour_scenes(dir, "quarvel-assessment-tour", kScenes, play);
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    return run_tour(argc, argv, "quarvel-assessment-tour", "assessment-tour", tour);
}

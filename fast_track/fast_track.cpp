// The fast track from start to end: the files, the table, the runs file by
// file and the assessment of what they collected.
#include "fast_track/fast_track.h"

#include <cstdio>
#include <vector>

#include "assessment_screens/assessment_screens.h"
#include "engine/test_table.h"
#include "fast_track/fast_track_common.h"
#include "state/program_state.h"
#include "ui/keys.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

using namespace fast_track;

constexpr int16_t kFastTrackScreen = 9, kAssessmentScreen = 10;

bool stopping() {
    return state().finishedprogram || state().returntomenu;
}

// Releases the name block and the arrays and makes the current data file the
// data file again, on every way out of the fast track.
struct EndOfRun {
    ~EndOfRun() {
        if (!state().testfilename.empty()) {
            std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s",
                          state().testfilename[0].c_str());
            state().inputfilename = state().inbuffer;
        }
        std::vector<std::string>().swap(state().testfilename);
        finalise_arrays();
    }
};

// Copies listed file k into inbuffer, the name the tests open.
void name_file(int k) {
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s", state().testfilename[k].c_str());
    state().inputfilename = state().inbuffer;
}

}  // namespace

void handlerepeatedtestassessments() {
    scrtest(kAssessmentScreen);
    // The assessment makes the test's array current and, from the fast track,
    // lets the user move between the ticked tests until Esc or Alt-X.
    for (int i = 0; i < kTestCount && !stopping(); ++i)
        if (state().yesno[i]) dorepeatedtestsassessment(static_cast<int8_t>(i), 1);
}

void fasttestselection() {
    const EndOfRun end;
    state().returntomenu = 0;
    scrtest(kFastTrackScreen);
    helpmessage(0, 0);
    gettestfilenames();
    if (stopping()) return;
    displaydata();
    if (stopping()) return;

    if (state().last_testresult_number == 0) {
        process_tests(0);
        if (!state().finishedprogram) {
            if (getescapeoraltxkey() == 2)
                state().finishedprogram = 1;
            else
                state().returntomenu = 1;
        }
        return;
    }
    for (int k = 0; k <= state().last_testresult_number; ++k) {
        if (k == 0) {
            initialise_arrays();
        } else {
            clear_area(kTable.get().columns);
        }
        name_file(k);
        process_tests(static_cast<uint8_t>(k));
        if (stopping()) break;
    }
    name_file(0);
    if (!stopping()) handlerepeatedtestassessments();
    if (!stopping()) state().returntomenu = 1;
}

}  // namespace quarvel

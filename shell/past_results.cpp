/*
 * Lets the user select saved results, assesses them if the selection succeeds, and calls
 * finalise_selected_data in either case.
 */
#include "shell/past_results.h"

#include "archive/retrieval.h"
#include "archive/retrieval_reading.h"
#include "assessment_screens/assessment_screens.h"
#include "state/program_state.h"
#include "ui/test_dialogs.h"

namespace quarvel {

void getresults() {
    if (select_past_results()) {
        scrtest(10);
        dorepeatedtestsassessment(state().current_testname_selection, 0);
    }
    finalise_selected_data();
}

}  // namespace quarvel

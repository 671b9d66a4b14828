/*
 * Opens the streams a test works on and leaves them in the shared program state: the data-file
 * openers tell their result through flags there, while a report file that cannot be opened ends
 * the program.
 */
#include "engine/test_files.h"

#include <cstdio>
#include <string>

#include "engine/run_settings.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "state/program_state.h"

namespace quarvel {

namespace {
std::FILE* open_data_file() {
    // An installed open_data setting replaces inputfilename altogether: when it yields null, the
    // file is not tried by name.
    if (run_settings().open_data) return run_settings().open_data();
    return state().inputfilename ? open_file(state().inputfilename, "rb") : nullptr;
}
}  // namespace

void openinputfile() {
    state().infile = open_data_file();
    if (!state().infile) state().fileexistence = 1;
}

void openopeninputfile() {
    state().infile = open_data_file();
    if (state().infile) state().fileexistence = 1;
}

void opendesfile() {
    std::string path = find_data_file("des.dat");
    state().infile = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!state().infile) state().desmissing = 1;
}

void openoutputfile() {
    state().outfile = state().outputfilename
                          ? open_kept_file(state().outputfilename, "a", KeptFile::RegularOrDevice)
                          : nullptr;
    if (state().outfile) return;
    quarvel::end_program_after_key("fopen outputfile failed.\n", "the report-file failure notice");
}

}  // namespace quarvel

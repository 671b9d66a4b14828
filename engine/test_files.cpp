#include "engine/test_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/run_settings.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "state/program_state.h"

namespace {
std::FILE* open_data_file() {
    if (run_settings().open_data) return run_settings().open_data();
    return state.inputfilename ? open_file(state.inputfilename, "rb") : nullptr;
}
}  // namespace

void openinputfile() {
    state.infile = open_data_file();
    if (!state.infile) state.fileexistence = 1;
}

void openopeninputfile() {
    state.infile = open_data_file();
    if (state.infile) state.fileexistence = 1;
}

void opendesfile() {
    std::string path = find_data_file("des.dat");
    state.infile = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!state.infile) state.desmissing = 1;
}

void openoutputfile() {
    state.outfile = state.outputfilename ? open_file(state.outputfilename, "a") : nullptr;
    if (state.outfile) return;
    console_print("fopen outputfile failed.\n");
    KeyWait wait("the report-file failure notice");
    getch();
    std::exit(0);
}

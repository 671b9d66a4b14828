// A scratch folder for the archive files, the program's own message files,
// a headless screen and a result in the result fields.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/test_table.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "state/result_fields.h"
#include "tests/ui/ui_fixture.h"

namespace quarvel {

class ArchiveTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        quarvel::find_data_files_here_only(false);
        state().inputfilename = state().inbuffer;
    }

    // The result of a run: data file, bits, probability (or complexity), date
    // and hand or block size.
    static void result(const char* file, int32_t n, float probability, const char* date,
                       int16_t size = 0, int32_t complexity = 0) {
        std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s", file);
        state().n = n;
        fields().ta_pr = probability;
        fields().cx_count = complexity;
        std::snprintf(fields().timedate, sizeof fields().timedate, "%s", date);
        state().m = state().blocksize = size;
    }

    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static bool exists(const std::string& name) { return std::filesystem::exists(name); }

    static bool keys_left() { return kbhit(); }
};

}  // namespace quarvel

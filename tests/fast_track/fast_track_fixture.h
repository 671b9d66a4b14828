// The fast track's pieces headless in a scratch folder with the program's own
// message files: data files made here, keys typed by a key script whose end
// gives Alt-X, and the ended program caught.
#pragma once

#include <string>
#include <vector>

#include "fast_track/fast_track.h"
#include "platform/key_script.h"
#include "platform/program_end.h"
#include "state/program_state.h"
#include "tests/engine/engine_fixture.h"
#include "tests/ui/ui_fixture.h"
#include "ui/run_screens.h"
#include "ui/test_dialogs.h"

namespace quarvel {

class FastTrackTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        use_run_setting();
        install_run_screens();
        fresh_state();
    }
    void TearDown() override {
        clear_key_script();
        quarvel::install_test_screens(nullptr);
        end_run_setting();
        UiTest::TearDown();
    }

    // Makes `name` of `bytes` random bytes the current data file.
    void current_file(const std::string& name, std::size_t bytes) {
        data_file(name, bytes);
        std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s", name.c_str());
        state().inputfilename = state().inbuffer;
    }

    static void data_file(const std::string& name, std::size_t bytes, unsigned seed = 5) {
        const std::vector<uint8_t> b = random_bytes(bytes, seed);
        write_file(name, std::string(b.begin(), b.end()));
    }

    // A fresh program state with the report file and the current data file.
    // A fresh state in the layout and colours of the open screen.
    void fresh_state() {
        const int8_t vga = state().vgascreen, pretty = state().prettycolors;
        reset_state();
        state().vgascreen = vga;
        state().prettycolors = pretty;
        std::snprintf(state().outbuffer, sizeof state().outbuffer, "RESULT.DAT");
        state().outputfilename = state().outbuffer;
        current_file("DATA.BIN", 4000);
    }

    // Runs `body` under the key script `keys` on the fast-track screen; the
    // program's exit status when it ended (its last line in end_line_), else -1.
    template <class Body>
    int play(const std::string& keys, Body body) {
        std::vector<ScriptKey> parsed;
        std::string error;
        EXPECT_TRUE(parse_key_script(keys, &parsed, &error)) << error;
        set_key_script(parsed);
        int ended = -1;
        end_line_.clear();
        try {
            scrtest(9);
            body();
        } catch (const ProgramEnd& end) {
            ended = end.status();
            end_line_ = end.line();
        }
        clear_key_script();
        return ended;
    }

    std::string end_line_;
};

}  // namespace quarvel

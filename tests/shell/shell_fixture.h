// The whole program headless in a scratch folder: key scripts drive the page
// loop, the toolkit's screens run the tests and count them, the program's
// own message, help and reference files are used.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/test_table.h"
#include "platform/clock.h"
#include "platform/key_script.h"
#include "platform/memory.h"
#include "platform/program_end.h"
#include "shell/page_loop.h"
#include "tests/engine/engine_fixture.h"
#include "tests/ui/ui_fixture.h"
#include "ui/run_screens.h"

namespace quarvel {

// The toolkit's screens, counting the test screens of each test; `on_test`
// runs when a test screen is drawn, and an Esc can be typed at a run's first
// bar step.
class CountedScreens : public quarvel::RunScreens {
  public:
    void scrtest(TestId test) override {
        ++runs[static_cast<int>(test)];
        if (on_test) on_test();
        RunScreens::scrtest(test);
    }
    void show_progress(TestId test, int32_t step) override {
        if (esc_at_first_bar && step == 1) push_key(key::Esc);
        RunScreens::show_progress(test, step);
    }
    int runs[kTestCount] = {};
    std::function<void()> on_test;
    bool esc_at_first_bar = false;
};

class ShellTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        use_run_setting();
        quarvel::install_test_screens(&screens_);
    }
    void TearDown() override {
        quarvel::install_test_screens(nullptr);
        end_run_setting();
        UiTest::TearDown();
    }

    // Runs the program under `script` in layout `vga` (the start setting's unless
    // given); the page it ended on.
    int run(const std::string& script, int vga = display_start().vgascreen) {
        play(script);
        state().vgascreen = static_cast<int8_t>(vga);
        int page = -1;
        status_ = quarvel::run_program([&] {
            page = quarvel::run_page_loop();
            return 0;
        });
        return page;
    }

    // Makes `script` the keys of the calls that follow.
    static void play(const std::string& script) {
        std::vector<ScriptKey> keys;
        std::string error;
        EXPECT_TRUE(parse_key_script(script, &keys, &error)) << error;
        set_key_script(keys);
    }

    static void data_file(const std::string& name, std::size_t bytes, unsigned seed = 9) {
        const std::vector<uint8_t> b = random_bytes(bytes, seed);
        write_file(name, std::string(b.begin(), b.end()));
    }

    // Magenta pixels of a menu entry's bar: the highlight.
    static int highlight(int y1, int i) {
        int count = 0;
        for (int y = y1 + 30 * i + 1; y < y1 + 30 * i + 25; ++y)
            for (int x = 21; x < 200; ++x) count += at(x, y) == MAGENTA;
        return count;
    }

    CountedScreens screens_;
    int status_ = -1;
};

// Keys from the intro page to the names: Space, Space (ends the information
// screens), Space (ends the band).
inline const std::string kToNames = "<SPACE> <SPACE> <SPACE>";
// ... the data-file and report-file fields kept, and on to the main page.
inline const std::string kToMain = kToNames + "<ENTER> <ENTER> <SPACE>";

inline std::string repeat(const std::string& keys, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += keys;
    return all;
}

}  // namespace quarvel

// The page loop, the main menu and the result menu driven by key scripts.
#include <cstring>

#include "shell/main_menu.h"
#include "shell/pages.h"
#include "shell/result_menu.h"
#include "state/result_fields.h"
#include "tests/shell/shell_fixture.h"

namespace quarvel {

namespace {

TEST_F(ShellTest, PageLoopEndsOnThePageTheKeysLead_to) {
    const struct {
        std::string keys;
        int page;
    } cases[] = {
        {"", 0},                                   // Alt-X on the intro page
        {"<ESC> <ENTER> x", 0},                    // only Space leaves it
        {"<SPACE>", 1},                            // information screens
        {kToNames + "<ENTER><ENTER> <ESC>", 0},    // Esc after the names
        {kToMain, 2},                              //
        {kToMain + "<ESC> <ESC>", 1},              // main page, closing prompt: Esc
        {kToMain + "<ESC> m", 2},                  // M in either case
        {kToMain + "<ESC> M <ESC> <ESC>", 1},      // ... and the page runs again
        {kToMain + "<ESC> <SPACE> <ENTER> x", 2},  // ignored on the closing prompt
        {kToMain + "<ESC> <ESC>" + kToNames.substr(8) + "<ENTER> <ENTER> <SPACE>",
         2},  // and on again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_state();
        data_file("DATA.BIN", 200);
        EXPECT_EQ(run(c.keys), c.page);
        EXPECT_EQ(status_, 0);
        EXPECT_EQ(state().finishedprogram, 1);
        std::filesystem::remove("RESULT.DAT");
    }
}

TEST_F(ShellTest, NamesAreKeptAfterEscBackToTheDataFilePage) {
    data_file("DATA.BIN", 200);
    run(kToNames + "<ENTER>" + repeat("<BKSP>", 10) + "OUT.TXT<ENTER> <ESC>" + kToNames);
    EXPECT_STREQ(state().oldinbuffer, "DATA.BIN");
    EXPECT_STREQ(state().oldoutbuffer, "OUT.TXT");
    EXPECT_STREQ(state().inbuffer, "DATA.BIN");
    EXPECT_TRUE(std::filesystem::exists("OUT.TXT"));
}

TEST_F(ShellTest, MenusWrapAtBothEndsAndGiveAPlainEntryThePanelsColour) {
    use_vga_colour();
    // The menus run on the open screen; the script's end (Alt-X) leaves them
    // as they were drawn.
    const struct {
        std::string keys;
        int test;  // -1: the main menu; else the result menu of this TestId
        int top, nentries, highlighted;
    } cases[] = {
        {"<UP>", -1, 130, 10, 9},
        {"<UP><DOWN>", -1, 130, 10, 0},
        {repeat("<DOWN>", 10), -1, 130, 10, 0},
        {"<UP>", 0, 280, 5, 4},
        {"<UP><DOWN>", 0, 280, 5, 0},
        {repeat("<DOWN>", 5), 3, 280, 5, 0},
        {"<UP>", 6, 250, 6, 5},
        {"<DOWN><DOWN>", 6, 250, 6, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys + " in menu " + std::to_string(c.test));
        reset_state();
        state().vgascreen = 1;
        play(c.keys);
        if (c.test < 0)
            quarvel::run_main_page();
        else
            choose(static_cast<int16_t>(c.test));
        EXPECT_EQ(state().finishedprogram, 1);
        for (int i = 0; i < c.nentries; ++i) {
            EXPECT_EQ(highlight(c.top, i) > 0, i == c.highlighted) << "entry " << i;
            // A plain entry, the one left included, has the panel's green
            // (black in monochrome).
            if (i != c.highlighted) {
                EXPECT_EQ(at(195, c.top + 30 * i + 20), state().prettycolors ? GREEN : BLACK)
                    << "entry " << i;
            }
        }
    }
}

}  // namespace

namespace {

TEST_F(ShellTest, InformationScreensFollowTheirSettings) {
    const struct {
        int8_t displayscreens, timedelay;
        std::string keys;  // from the intro page to the data-file field
    } cases[] = {
        {1, 1, "<SPACE> <ENTER><ENTER><ENTER><ENTER><ENTER><ENTER><ENTER> <SPACE> <SPACE>"},
        {1, 0, "<SPACE> x<ENTER><ENTER> <SPACE> <SPACE>"},  // each screen waits for its key
        {0, 1, "<SPACE> <SPACE>"},                          // screen 0 once, no wait
        {0, 0, "<SPACE> <ENTER> <SPACE> <SPACE>"},          // screen 0 waits for Space
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_state();
        state().displayscreens = c.displayscreens;
        state().timedelay = c.timedelay;
        // The data-file field takes the script's end (Alt-X).
        EXPECT_EQ(run(c.keys), 1);
        EXPECT_EQ(state().inputfilename, state().inbuffer) << "the names were not asked for";
        EXPECT_EQ(status_, 0);
    }
}

// The double frames of the intro and data-file pages stay whole while their
// texts are drawn: the right inner border matches the left one, but on the
// random-bit band that crosses both.
TEST_F(ShellTest, PageBoxesKeepBothInnerBorders) {
    const struct {
        int16_t page;
        const char* keys;
        int vga, band_top;
    } pages[] = {{100, "<SPACE>", 1, 339},
                 {101, "<SPACE> <SPACE>", 1, 289},
                 {100, "<SPACE>", 0, 230},
                 {101, "<SPACE> <SPACE>", 0, 209}};
    for (const auto& p : pages) {
        SCOPED_TRACE(std::to_string(p.page) + (p.vga ? " 640x480" : " 640x350"));
        reset_state();
        closegraph();
        open_screen(p.vga);
        state().displayscreens = 0;
        state().timedelay = 1;
        play(p.keys);
        scrintro(p.page);
        clear_key_script();
        int unlike = 0;
        for (int y = 30; y < getmaxy() - 30; ++y)
            if (y < p.band_top || y > p.band_top + 20) unlike += at(17, y) != at(622, y);
        EXPECT_EQ(unlike, 0);
    }
}

}  // namespace

}  // namespace quarvel

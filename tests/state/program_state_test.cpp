/*
 * Checks that reset_state() puts the shared program state and the result fields back to their
 * start values, and that the display settings reach that state. Settings come from two environment
 * variables or the build's defaults, and set_display_start() hands a start to states made later.
 * Because state(), fields(), the start and the environment outlive a single test, the tests that
 * change the start or the environment undo it before they end.
 */
#include "state/program_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "state/result_fields.h"

namespace quarvel {

TEST(ProgramState, StartValues) {
    reset_state();
    // Compared with display_start() and not with constants, since the start can be changed at run
    // time.
    EXPECT_EQ(state().vgascreen, display_start().vgascreen);
    EXPECT_EQ(state().prettycolors, display_start().prettycolors);
    EXPECT_EQ(state().displayscreens, 1);
    EXPECT_EQ(state().timedelay, 1);
    EXPECT_EQ(state().INCLUDE_OUR_NOTES, 0);
    EXPECT_EQ(state().BitsInByte, 8);
    EXPECT_EQ(state().finishedprogram, 0);
    EXPECT_EQ(state().returntomenu, 0);
    EXPECT_EQ(state().menurepeat, 0);
    EXPECT_EQ(state().inputfilename, nullptr);
    EXPECT_EQ(state().outputfilename, nullptr);
    EXPECT_STREQ(state().inbuffer, "");
    EXPECT_STREQ(state().outbuffer, "");
    EXPECT_EQ(state().infile, nullptr);
    EXPECT_EQ(state().filesize, 0);
    EXPECT_EQ(state().current_poker_handsize_selection, 6);
    EXPECT_EQ(state().iitem_length, 34);
    EXPECT_EQ(state().LT, 8191);
    EXPECT_EQ(state().LLT, 8191);
    EXPECT_EQ(state().last_testresult_number, 0);
    EXPECT_TRUE(state().firstimage.empty());
    EXPECT_EQ(fields().Fgt9, 0);
    EXPECT_EQ(fields().ta_pr, 0.0f);
    EXPECT_STREQ(fields().str1, "");
    EXPECT_STREQ(fields().des11, "");
}

TEST(ProgramState, ResetClearsWhatARunLeft) {
    state().finishedprogram = 1;
    state().N = 125;
    std::strcpy(state().inbuffer, "DATA.BIN");
    // The name points into the state's own buffer, so a reset has to clear both: emptying the
    // buffer alone would leave a non-null pointer to an empty name.
    state().inputfilename = state().inbuffer;
    state().current_poker_handsize_selection = 2;
    fields().ta_pr = 0.5f;
    std::strcpy(fields().str6, "0.5");
    reset_state();
    EXPECT_EQ(state().finishedprogram, 0);
    EXPECT_EQ(state().N, 0);
    EXPECT_STREQ(state().inbuffer, "");
    EXPECT_EQ(state().inputfilename, nullptr);
    EXPECT_EQ(state().current_poker_handsize_selection, 6);
    EXPECT_EQ(fields().ta_pr, 0.0f);
    EXPECT_STREQ(fields().str6, "");
}

}  // namespace quarvel

namespace quarvel {
namespace {

// QUARVEL_LAYOUT and QUARVEL_MONO over the build's defaults; other values are refused.
TEST(DisplaySettings, EnvironmentChoosesLayoutAndColours) {
    const struct {
        const char *layout, *mono;
        bool ok;
        // Read only for rows with ok set. The monochrome switch is the inverse of prettycolors:
        // "1" expects 0 and "0" expects 1.
        DisplaySettings expected;
    } cases[] = {
        {nullptr, nullptr, true, {QUARVEL_VGASCREEN, QUARVEL_PRETTYCOLORS}},
        {"640x350", nullptr, true, {0, QUARVEL_PRETTYCOLORS}},
        {"640x480", "1", true, {1, 0}},
        {"", "0", true, {QUARVEL_VGASCREEN, 1}},
        {"640x200", nullptr, false, {}},
        {"350", nullptr, false, {}},
        {nullptr, "yes", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout ? c.layout : "(unset)") + " " +
                     (c.mono ? c.mono : "(unset)"));
        // A null entry means unset, while the empty layout is set but still takes the build's
        // default.
        c.layout ? setenv("QUARVEL_LAYOUT", c.layout, 1) : unsetenv("QUARVEL_LAYOUT");
        c.mono ? setenv("QUARVEL_MONO", c.mono, 1) : unsetenv("QUARVEL_MONO");
        // A refused call must leave both sevens in place.
        DisplaySettings read{7, 7};
        std::string error;
        EXPECT_EQ(display_settings_from_environment(&read, &error), c.ok);
        if (c.ok) {
            EXPECT_EQ(read, c.expected);
        } else {
            // A refused row sets just one variable, and the message must name that one: "640x200"
            // alone expects QUARVEL_LAYOUT, "yes" alone QUARVEL_MONO.
            EXPECT_NE(error.find(c.layout && !c.mono ? "QUARVEL_LAYOUT" : "QUARVEL_MONO"),
                      std::string::npos)
                << error;
            EXPECT_EQ(read, (DisplaySettings{7, 7}));
        }
    }
    unsetenv("QUARVEL_LAYOUT");
    unsetenv("QUARVEL_MONO");
}

// A start chosen at run time reaches every state made afterwards.
TEST(DisplaySettings, StartReachesNewStates) {
    const DisplaySettings before = display_start();
    set_display_start({0, 0});
    reset_state();
    EXPECT_EQ(state().vgascreen, 0);
    EXPECT_EQ(state().prettycolors, 0);
    EXPECT_EQ(ProgramState{}.vgascreen, 0);
    // The start goes back before the reset, because reset_state() takes its display settings from
    // the start.
    set_display_start(before);
    reset_state();
    EXPECT_EQ(state().vgascreen, before.vgascreen);
}

}  // namespace
}  // namespace quarvel

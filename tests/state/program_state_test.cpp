#include "state/program_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "state/result_fields.h"

namespace quarvel {

TEST(ProgramState, StartValues) {
    reset_state();
    EXPECT_EQ(state().vgascreen, 1);
    EXPECT_EQ(state().prettycolors, 1);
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

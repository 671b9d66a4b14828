// The several-files question and the list of further files.
#include <string>
#include <vector>

#include "tests/fast_track/fast_track_fixture.h"

namespace quarvel {

namespace {

using Names = std::vector<std::string>;

TEST_F(FastTrackTest, NoToTheQuestionTestsTheCurrentFileAlone) {
    for (const char* answer : {"N", "<ENTER>"}) {
        SCOPED_TRACE(answer);
        EXPECT_EQ(play(answer, [] { gettestfilenames(); }), -1);
        EXPECT_EQ(state().yesno[8], 0);
        EXPECT_EQ(state().last_testresult_number, 0);
        EXPECT_EQ(state().smallestfilesize, 4000);
        EXPECT_FALSE(state().returntomenu);
    }
}

// Names already listed, the current data file's and the one just entered
// among them, add nothing and are refused with a tone and a notice until Esc;
// refused names are asked for again; Space ends the list without the name
// typed. The smallest size is that of the files listed.
TEST_F(FastTrackTest, ListKeepsEachReadableFileOnceInTheOrderTyped) {
    data_file("A.BIN", 3000);
    data_file("B.BIN", 5000);
    data_file("C.BIN", 100);
    data_file("TINY.BIN", 11);
    clear_recorded_tones();
    const int ended = play(
        "Y a.bin<ENTER> A.BIN<ENTER><ESC> DATA.BIN<ENTER><ESC> NOPE.BIN<ENTER><ESC> "
        "TINY.BIN<ENTER><ESC> B.BIN<ENTER> C.BIN<SPACE>",
        [] { gettestfilenames(); });
    EXPECT_EQ(recorded_tones().size(), 2u);
    EXPECT_EQ(ended, -1);
    EXPECT_EQ(state().testfilename, (Names{"DATA.BIN", "A.BIN", "B.BIN"}));
    EXPECT_EQ(state().last_testresult_number, 2);
    EXPECT_EQ(state().smallestfilesize, 3000);
    EXPECT_STREQ(state().inputfilename, "DATA.BIN");
    EXPECT_FALSE(state().returntomenu);
    EXPECT_FALSE(state().finishedprogram);
    EXPECT_TRUE(state().firstimage.empty());
}

TEST_F(FastTrackTest, ListEndsWithAnEmptyNameAndEscLeavesTheFastTrack) {
    data_file("A.BIN", 3000);
    for (const auto& [keys, leaves] : {std::pair<const char*, bool>{"Y A.BIN<ENTER><ENTER>", false},
                                       {"Y A.BIN<ENTER>B<ESC>", true}}) {
        SCOPED_TRACE(keys);
        state().returntomenu = 0;
        play(keys, [] { gettestfilenames(); });
        EXPECT_EQ(state().testfilename, (Names{"DATA.BIN", "A.BIN"}));
        EXPECT_EQ(state().returntomenu, leaves ? 1 : 0);
        EXPECT_STREQ(state().inbuffer, "DATA.BIN");
        EXPECT_EQ(state().inputfilename, state().inbuffer);
    }
}

// The current data file and 100 more: the window that says the list is full
// waits for Esc, and no 102nd name is asked for (it would meet the script's
// end, which types Alt-X).
TEST_F(FastTrackTest, ListHoldsAHundredFurtherFiles) {
    use_vga_colour();  // the number field is read at its 640x480 place in colour
    std::string keys = "Y";
    Names expected{"DATA.BIN"};
    for (int i = 0; i < 100; ++i) {
        const std::string name = "F" + std::to_string(i) + ".BIN";
        data_file(name, 12 + i);
        keys += name + "<ENTER>";
        expected.push_back(name);
    }
    EXPECT_EQ(play(keys + "<ESC>", [] { gettestfilenames(); }), -1);
    // The last name's number, 101, alone beside its field: nothing of "100".
    const auto label = [] {
        std::vector<int> p;
        for (int y = 305; y <= 330; ++y)
            for (int x = 135; x <= 194; ++x) p.push_back(at(x, y));
        return p;
    };
    const std::vector<int> shown = label();
    clear_area({135, 305, 194, 330});
    setcolor(LIGHTCYAN);
    small_font(3, 2);
    outtextxy(140, 310, "101");
    EXPECT_EQ(shown, label());
    EXPECT_EQ(state().testfilename, expected);
    EXPECT_EQ(state().last_testresult_number, 100);
    EXPECT_EQ(state().smallestfilesize, 12);
    EXPECT_FALSE(state().finishedprogram);
    EXPECT_FALSE(state().returntomenu);
    EXPECT_STREQ(state().inputfilename, "DATA.BIN");
}

// A current data file that does not open does not make the smallest size 0.
TEST_F(FastTrackTest, SmallestSizeCountsOnlyFilesThatOpen) {
    data_file("A.BIN", 3000);
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "GONE.BIN");
    play("Y A.BIN<ENTER><ENTER>", [] { gettestfilenames(); });
    EXPECT_EQ(state().testfilename, (Names{"GONE.BIN", "A.BIN"}));
    EXPECT_EQ(state().smallestfilesize, 3000);
}

}  // namespace

}  // namespace quarvel

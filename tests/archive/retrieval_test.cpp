#include "archive/retrieval.h"

#include <string>
#include <vector>

#include "archive/retrieval_reading.h"
#include "archive/save_windows.h"
#include "tests/archive/archive_fixture.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr const char* kHeading = "#Quarvel archive: DES\n";

std::string record(int32_t bits, const std::string& third, int size = -1) {
    std::string line = "DATA.BIN " + std::to_string(bits) + " " + third + " 12/05/97";
    if (size >= 0) line += " " + std::to_string(size);
    return line + "\n";
}

class Retrieval : public ArchiveTest {
  protected:
    static void choose(TestId test, int32_t bits = 0, int16_t size = 0) {
        state().current_testname_selection = static_cast<int8_t>(test);
        state().current_bitsize = bits;
        state().current_handorblocksize = size;
    }
};

TEST_F(Retrieval, BitSizesInTheOrderTheyFirstOccur) {
    write_file("FREQ_0.RST", std::string(kHeading) + record(80000, "0.5000000") +
                                 record(16000, "0.2500000") + record(80000, "0.7500000"));
    choose(TestId::Frequency);
    prepare_bitsize_array();
    EXPECT_EQ(state().bitsize, (std::vector<std::string>{"80000", "16000"}));
    EXPECT_EQ(state().last_item_bitsize, 1);

    // Another cipher's file, and a file that is not there.
    state().current_ciphername_selection = 1;
    prepare_bitsize_array();
    EXPECT_EQ(state().last_item_bitsize, kNoResultsFile);
}

// Damaged, hand-edited and foreign lines are skipped and the valid ones
// count, an unended last line among them.
TEST_F(Retrieval, OnlyValidRecordsCount) {
    std::string text = std::string(kHeading) + " DES\n";  // a heading cut in two
    int valid = 0;
    for (int i = 0; i < 37; ++i) {
        text += record(8000, "0." + std::to_string(1000000 + i * 20000).substr(1));
        ++valid;
        if (i % 6 == 0) {
            text += record(8000, "1.5000000");
            text += record(8000, "-0.1000000");
            text += record(0, "0.5000000");
            text += record(8000, "abc");
            text += "DATA.BIN 8000 0.5000000\n";
            text += "DATA.BIN 8000 0.5x 12/05/97\n";
            text += "DATA.BIN " + std::string(80, '8') + " 0.5000000 12/05/97\n";
            text += std::string(60, ' ') + record(8000, "0.5000000");  // past the line limit
            text += "\n";
        }
    }
    text += "DATA.BIN 8000 1.0000001 12/05/97";  // the last line, without its line end
    ++valid;
    write_file("FREQ_0.RST", text);
    choose(TestId::Frequency, 8000);
    prepare_bitsize_array();
    EXPECT_EQ(state().bitsize, std::vector<std::string>{"8000"});
    EXPECT_EQ(prepare_selected_data(), valid);
    ASSERT_EQ(state().rs.size(), 38u);
    EXPECT_EQ(state().last_testresult_number, 37);
    EXPECT_FLOAT_EQ(state().rs[1], 0.02f);
    EXPECT_FLOAT_EQ(state().rs[37], 1.0000001f);
    EXPECT_TRUE(state().sc.empty());

    EXPECT_EQ(valid_string("DATA.BIN 8000 0.5 12/05/97"), 1);
    EXPECT_EQ(valid_string("#Quarvel archive: DES"), 0);
    EXPECT_EQ(valid_string("DATA.BIN 8000 1.5 12/05/97"), 0);
    EXPECT_EQ(valid_string("DATA.BIN 0 0.5 12/05/97"), 0);
    finalise_selected_data();
    EXPECT_TRUE(state().rs.empty());
}

// Poker records are split by hand size and Universal records by block
// length; a record of these tests without its size is not taken.
TEST_F(Retrieval, HandSizesAndBlockLengthsAtTheChosenBits) {
    for (const auto& [test, file] :
         {std::pair{TestId::Poker, "POKR_0.RST"}, std::pair{TestId::Universal, "UNIV_0.RST"}}) {
        write_file(file, std::string(kHeading) + record(80000, "0.1000000", 4) +
                             record(80000, "0.2000000", 8) + record(16000, "0.3000000", 6) +
                             record(80000, "0.4000000", 4) + record(80000, "0.5000000"));
        choose(test, 80000);
        prepare_handorblocksize_array();
        EXPECT_EQ(state().handorblocksize, (std::vector<std::string>{"4", "8"}));
        EXPECT_EQ(state().last_item_handorblocksize, 1);
        state().current_handorblocksize = 4;
        EXPECT_EQ(prepare_selected_data(), 2);
        EXPECT_EQ(state().rs, (std::vector<float>{0.1f, 0.4f}));
        state().current_handorblocksize = 8;
        EXPECT_EQ(prepare_selected_data(), 1);
        EXPECT_EQ(state().rs, std::vector<float>{0.2f});
        state().current_bitsize = 16000;
        prepare_handorblocksize_array();
        EXPECT_EQ(state().handorblocksize, std::vector<std::string>{"6"});
    }
}

TEST_F(Retrieval, SequenceComplexitiesGoIntoTheirOwnArray) {
    write_file("SQCX_0.RST", std::string(kHeading) + record(1000, "231") + record(1000, "229") +
                                 record(1000, "0.5000000") + record(2000, "400"));
    choose(TestId::SequenceComplexity, 1000);
    EXPECT_EQ(prepare_selected_data(), 2);
    EXPECT_EQ(state().sc, (std::vector<int32_t>{231, 229}));
    EXPECT_TRUE(state().rs.empty());
}

TEST_F(Retrieval, AtMostAThousandSizesAreOffered) {
    std::string text;
    for (int i = 1; i <= 1005; ++i) text += record(i * 8, "0.5000000");
    text += record(8, "0.2500000");
    write_file("RUNS_0.RST", text);
    choose(TestId::Runs, 8);
    prepare_bitsize_array();
    ASSERT_EQ(state().bitsize.size(), 1000u);
    EXPECT_EQ(state().last_item_bitsize, 999);
    EXPECT_EQ(state().bitsize[999], "8000");
    EXPECT_EQ(prepare_selected_data(), 2);

    write_file("RUNS_0.RST", std::string(kHeading) + "garbage\n");
    prepare_bitsize_array();
    EXPECT_EQ(state().last_item_bitsize, -1);
}

// The retrieval's windows driven by keys over the past-results screen.
class RetrievalWindows : public Retrieval {
  protected:
    void SetUp() override {
        Retrieval::SetUp();
        std::snprintf(state().pastresultsfilename, sizeof state().pastresultsfilename, "DES");
        write_file("FREQ_0.RST", std::string(kHeading) + record(80000, "0.1000000") +
                                     record(16000, "0.2000000") + record(80000, "0.3000000") +
                                     record(16000, "0.4000000") + record(16000, "0.5000000"));
        write_file("BNDV_0.RST", std::string(kHeading) + record(8000, "0.6000000"));
        write_file("POKR_0.RST", std::string(kHeading) + record(80000, "0.1000000", 4) +
                                     record(80000, "0.2000000", 8) + record(16000, "0.3000000", 6));
        write_file("CHPT_0.RST", std::string(kHeading) + "not a record\n");
    }

    // select_past_results with the keys typed: whether it read results.
    bool select(const std::string& keys) {
        type_keys(keys);
        const bool read = select_past_results();
        EXPECT_FALSE(keys_left());
        return read;
    }
};

TEST_F(RetrievalWindows, EachSizeIsRetrievedOnItsOwn) {
    ASSERT_TRUE(select("<ENTER> <ENTER>"));
    EXPECT_EQ(state().rs, (std::vector<float>{0.1f, 0.3f}));
    EXPECT_EQ(state().bits[0], 80000);
    ASSERT_TRUE(select("<ENTER> <DOWN><ENTER>"));
    EXPECT_EQ(state().rs, (std::vector<float>{0.2f, 0.4f, 0.5f}));
    EXPECT_EQ(state().bits[0], 16000);
    EXPECT_EQ(state().last_testresult_number, 2);
    // The size lists are released before the assessment.
    EXPECT_TRUE(state().bitsize.empty() && state().handorblocksize.empty());
}

TEST_F(RetrievalWindows, OneSizeIsTakenWithoutAChooser) {
    ASSERT_TRUE(select("<DOWN><ENTER>"));
    EXPECT_EQ(state().current_testname_selection, 1);
    EXPECT_EQ(state().rs, std::vector<float>{0.6f});
    EXPECT_EQ(state().bits[1], 8000);

    // Sequence Complexity: the complexities of the size chosen.
    write_file("SQCX_0.RST", std::string(kHeading) + record(1000, "231") + record(2000, "400") +
                                 record(1000, "229"));
    ASSERT_TRUE(select("<DOWN><DOWN><DOWN><DOWN><ENTER> <ENTER>"));
    EXPECT_EQ(state().sc, (std::vector<int32_t>{231, 229}));
    EXPECT_TRUE(state().rs.empty());
    EXPECT_EQ(state().bits[5], 1000);
}

TEST_F(RetrievalWindows, PokerByBitsThenHandSize) {
    // Bits 80000, hand size 8; then F10 at the hand size back to the bits,
    // 16000 bits, whose one hand size is taken.
    ASSERT_TRUE(select("<DOWN><DOWN><DOWN><ENTER> <ENTER> <DOWN><ENTER>"));
    EXPECT_EQ(state().rs, std::vector<float>{0.2f});
    EXPECT_EQ(state().current_handorblocksize, 8);
    ASSERT_TRUE(select("<ENTER> <UP><ENTER> <F10> <DOWN><ENTER>"));
    EXPECT_EQ(state().rs, std::vector<float>{0.3f});
    EXPECT_EQ(state().current_handorblocksize, 6);
    EXPECT_EQ(state().bits[3], 16000);
}

// The lowest window, the hand or block size, ends above the key-help bar
// with a row between them, and the bar's outline is whole: both layouts.
TEST_F(RetrievalWindows, SizeWindowKeepsOffTheKeyHelpBar) {
    for (int vga : {1, 0}) {
        SCOPED_TRACE(vga ? "640x480" : "640x350");
        closegraph();
        open_screen(vga);
        state().prettycolors = 1;  // the window's frame is found by its colour
        state().current_testname_selection = 0;
        state().current_bitsize_selection = 0;
        ASSERT_TRUE(select("<DOWN><DOWN><DOWN><ENTER> <ENTER> <DOWN><ENTER>"));
        const int bar_top = getmaxy() - 19;
        int green = 0;
        for (int y = bar_top - 2; y <= getmaxy() - 3; ++y)
            for (int x = 140; x <= 499; ++x) green += at(x, y) == LIGHTGREEN;
        EXPECT_EQ(green, 0);
        EXPECT_EQ(not_colour(140, bar_top, 499, bar_top, LIGHTGRAY), 0);
    }
}

// A test without results shows the no-results window and the test window
// again, its frame and title kept; F10 at the bits goes back there too.
TEST_F(RetrievalWindows, BackToTheTestWindow) {
    use_vga_colour();
    const struct {
        const char* keys;
        int test;
        std::vector<float> rs;
    } cases[] = {
        {"<DOWN><DOWN><DOWN><DOWN><ENTER> <ESC>  <UP><UP><UP><ENTER>", 1, {0.6f}},  // no RUNS_0
        {"<DOWN><DOWN><ENTER> <ESC>  <UP><ENTER>", 1, {0.6f}},  // CHPT_0 has no record
        {"<ENTER> <F10>  <DOWN><ENTER>", 1, {0.6f}},
        {"<DOWN><DOWN><DOWN><ENTER> <DOWN><F10> <UP><UP><UP><ENTER> <UP><ENTER>", 0, {0.1f, 0.3f}},
    };
    for (const auto& c : cases) {
        state().current_testname_selection = 0;
        ASSERT_TRUE(select(c.keys)) << c.keys;
        EXPECT_EQ(state().current_testname_selection, c.test) << c.keys;
        EXPECT_EQ(state().rs, c.rs) << c.keys;
        EXPECT_EQ(state().F10, 0);
    }

    // Esc in the test window after the no-results window: the window's frame
    // and title are there, and of the notice nothing is left.
    scrtest(8);
    const std::vector<uint8_t> screen_alone = screen();
    state().current_testname_selection = 0;
    EXPECT_FALSE(select("<DOWN><DOWN><DOWN><DOWN><ENTER> <ESC> <ESC>"));
    EXPECT_TRUE(state().returntomenu);
    EXPECT_EQ(at(40, 100), LIGHTGREEN);
    EXPECT_EQ(at(320, 100), LIGHTGREEN);
    EXPECT_GT(not_colour(100, 120, 540, 140, BLACK), 100);  // the title
    const Change c = changed(screen_alone);
    EXPECT_LE(c.bottom, getmaxy() - 3);
    for (int y = 210; y <= 280; ++y)
        for (int x = 180; x <= 459; ++x) ASSERT_EQ(at(x, y), screen_alone[y * 640 + x]);

    // F10 at the bits: the bits window is painted over with the page's own
    // pattern and colour, not with those the chooser left set (here the page
    // is entered from a black screen, the choosers' windows are blue).
    setbkcolor(BLACK);
    scrtest(8);
    const std::vector<uint8_t> page = screen();
    state().current_testname_selection = 0;
    EXPECT_FALSE(select("<ENTER> <F10> <ESC>"));
    for (int y = 215; y <= 320; ++y)
        for (int x = 60; x <= 580; ++x) ASSERT_EQ(at(x, y), page[y * 640 + x]) << x << "," << y;
}

TEST_F(RetrievalWindows, EscOrAltXLeaveEveryWindow) {
    const struct {
        const char* keys;
        int8_t ProgramState::*flag;
    } cases[] = {
        {"<ESC>", &ProgramState::returntomenu},
        {"<ALT-X>", &ProgramState::finishedprogram},
        {"<ENTER> <ESC>", &ProgramState::returntomenu},
        {"<DOWN><DOWN><DOWN><DOWN><ENTER> <ALT-X>", &ProgramState::finishedprogram},
        {"<DOWN><DOWN><DOWN><ENTER> <ENTER> <ESC>", &ProgramState::returntomenu},
        {"<ENTER> <ALT-X>", &ProgramState::finishedprogram},
    };
    for (const auto& c : cases) {
        state().current_testname_selection = 0;
        state().returntomenu = state().finishedprogram = 0;
        EXPECT_FALSE(select(c.keys)) << c.keys;
        EXPECT_EQ(state().*c.flag, 1) << c.keys;
        EXPECT_TRUE(state().rs.empty() && state().bitsize.empty()) << c.keys;
    }
}

// The key-help bar says what F10 does where it is shown: the test window,
// the first, has none; a size window goes back with it.
TEST_F(RetrievalWindows, KeyBarsOfferF10OnlyWhereItGoesBack) {
    state().prettycolors = 1;  // the bars' colours are compared
    const int maxy = getmaxy();
    const Rect bar{141, maxy - 18, 498, maxy - 4};
    auto shown = [&] {
        std::vector<int> pixels;
        for (int y = bar.top; y <= bar.bottom; ++y)
            for (int x = bar.left; x <= bar.right; ++x) pixels.push_back(getpixel(x, y));
        return pixels;
    };
    auto only_line = [&](int line) {
        clear_area(bar);
        read_message_file(42);
        setcolor(LIGHTGRAY);
        small_font(1, 1);
        settextjustify(CENTER_TEXT, TOP_TEXT);
        outtextxy(320, maxy - 15, message_line(line).c_str());
        settextjustify(LEFT_TEXT, TOP_TEXT);
        return shown();
    };
    read_message_file(42);
    ASSERT_EQ(message_line(14).find("F10"), std::string::npos);
    ASSERT_NE(message_line(12).find("F10 ... back"), std::string::npos);
    // Esc in the test window; Esc in the bit-size window.
    EXPECT_FALSE(select("<ESC>"));
    const std::vector<int> test_bar = shown();
    EXPECT_EQ(test_bar, only_line(14));
    EXPECT_FALSE(select("<ENTER> <ESC>"));
    const std::vector<int> size_bar = shown();
    EXPECT_EQ(size_bar, only_line(12));
}

// The cipher window over the main page: Esc at the confirmation gives the
// page back as it was; Space keeps the cipher chosen.
TEST_F(RetrievalWindows, CipherWindow) {
    set_menu_legend({nullptr, [] {
                         setfillstyle(SOLID_FILL, RED);
                         bar(5, getmaxy() - 17, 634, getmaxy() - 3);
                     }});
    patterned_screen();
    const std::vector<uint8_t> page = screen();

    write_file("cphnames.rst", "DES 0\nAES 1\n");
    type_keys("<DOWN><ENTER> <ESC>");
    EXPECT_EQ(openselectciphernamewindow(), 0);
    EXPECT_TRUE(state().returntomenu);
    EXPECT_EQ(changed(page).count, 0);

    state().returntomenu = 0;
    type_keys("<DOWN><ENTER> <SPACE>");
    EXPECT_EQ(openselectciphernamewindow(), 1);
    EXPECT_FALSE(state().returntomenu || state().finishedprogram);
    EXPECT_EQ(state().current_ciphername_selection, 1);
    EXPECT_STREQ(state().pastresultsfilename, "AES");

    type_keys("<ESC>");
    EXPECT_EQ(openselectciphernamewindow(), 1);
    EXPECT_TRUE(state().returntomenu);
    type_keys("<ENTER> <ALT-X>");
    EXPECT_EQ(openselectciphernamewindow(), 1);
    EXPECT_TRUE(state().finishedprogram);
    EXPECT_FALSE(keys_left());
    set_menu_legend({});
}

// Nothing saved (no list, or a list without a name): the notice until Esc,
// and the page as it was.
TEST_F(RetrievalWindows, NothingSavedYet) {
    for (const bool empty_list : {false, true}) {
        if (empty_list) write_file("cphnames.rst", "");
        patterned_screen();
        const std::vector<uint8_t> page = screen();
        type_keys("<ENTER> <ESC>");
        EXPECT_EQ(openselectciphernamewindow(), 0);
        EXPECT_FALSE(keys_left());
        EXPECT_EQ(changed(page).count, 0);
    }
}

}  // namespace

}  // namespace quarvel

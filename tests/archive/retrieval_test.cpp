#include "archive/retrieval.h"

#include <string>
#include <vector>

#include "archive/retrieval_reading.h"
#include "archive/save_windows.h"
#include "tests/archive/archive_fixture.h"
#include "ui/test_dialogs.h"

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
        state.current_testname_selection = static_cast<int8_t>(test);
        state.current_bitsize = bits;
        state.current_handorblocksize = size;
    }
};

TEST_F(Retrieval, BitSizesInTheOrderTheyFirstOccur) {
    write_file("FREQ_0.RST", std::string(kHeading) + record(80000, "0.5000000") +
                                 record(16000, "0.2500000") + record(80000, "0.7500000"));
    choose(TestId::Frequency);
    prepare_bitsize_array();
    EXPECT_EQ(state.bitsize, (std::vector<std::string>{"80000", "16000"}));
    EXPECT_EQ(state.last_item_bitsize, 1);

    // Another cipher's file, and a file that is not there.
    state.current_ciphername_selection = 1;
    prepare_bitsize_array();
    EXPECT_EQ(state.last_item_bitsize, kNoResultsFile);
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
    EXPECT_EQ(state.bitsize, std::vector<std::string>{"8000"});
    EXPECT_EQ(prepare_selected_data(), valid);
    ASSERT_EQ(state.rs.size(), 38u);
    EXPECT_EQ(state.last_testresult_number, 37);
    EXPECT_FLOAT_EQ(state.rs[1], 0.02f);
    EXPECT_FLOAT_EQ(state.rs[37], 1.0000001f);
    EXPECT_TRUE(state.sc.empty());

    EXPECT_EQ(valid_string("DATA.BIN 8000 0.5 12/05/97"), 1);
    EXPECT_EQ(valid_string("#Quarvel archive: DES"), 0);
    EXPECT_EQ(valid_string("DATA.BIN 8000 1.5 12/05/97"), 0);
    EXPECT_EQ(valid_string("DATA.BIN 0 0.5 12/05/97"), 0);
    finalise_selected_data();
    EXPECT_TRUE(state.rs.empty());
}

// Poker records are split by hand size and Universal records by block
// length; a record of these tests without its size is not taken.
TEST_F(Retrieval, HandSizesAndBlockLengthsAtTheChosenBits) {
    for (const auto& [test, file] : {std::pair{TestId::Poker, "POKR_0.RST"},
                                     std::pair{TestId::Universal, "UNIV_0.RST"}}) {
        write_file(file, std::string(kHeading) + record(80000, "0.1000000", 4) +
                             record(80000, "0.2000000", 8) + record(16000, "0.3000000", 6) +
                             record(80000, "0.4000000", 4) + record(80000, "0.5000000"));
        choose(test, 80000);
        prepare_handorblocksize_array();
        EXPECT_EQ(state.handorblocksize, (std::vector<std::string>{"4", "8"}));
        EXPECT_EQ(state.last_item_handorblocksize, 1);
        state.current_handorblocksize = 4;
        EXPECT_EQ(prepare_selected_data(), 2);
        EXPECT_EQ(state.rs, (std::vector<float>{0.1f, 0.4f}));
        state.current_handorblocksize = 8;
        EXPECT_EQ(prepare_selected_data(), 1);
        EXPECT_EQ(state.rs, std::vector<float>{0.2f});
        state.current_bitsize = 16000;
        prepare_handorblocksize_array();
        EXPECT_EQ(state.handorblocksize, std::vector<std::string>{"6"});
    }
}

TEST_F(Retrieval, SequenceComplexitiesGoIntoTheirOwnArray) {
    write_file("SQCX_0.RST", std::string(kHeading) + record(1000, "231") + record(1000, "229") +
                                 record(1000, "0.5000000") + record(2000, "400"));
    choose(TestId::SequenceComplexity, 1000);
    EXPECT_EQ(prepare_selected_data(), 2);
    EXPECT_EQ(state.sc, (std::vector<int32_t>{231, 229}));
    EXPECT_TRUE(state.rs.empty());
}

TEST_F(Retrieval, AtMostAThousandSizesAreOffered) {
    std::string text;
    for (int i = 1; i <= 1005; ++i) text += record(i * 8, "0.5000000");
    text += record(8, "0.2500000");
    write_file("RUNS_0.RST", text);
    choose(TestId::Runs, 8);
    prepare_bitsize_array();
    ASSERT_EQ(state.bitsize.size(), 1000u);
    EXPECT_EQ(state.last_item_bitsize, 999);
    EXPECT_EQ(state.bitsize[999], "8000");
    EXPECT_EQ(prepare_selected_data(), 2);

    write_file("RUNS_0.RST", std::string(kHeading) + "garbage\n");
    prepare_bitsize_array();
    EXPECT_EQ(state.last_item_bitsize, -1);
}

}  // namespace

}  // namespace quarvel

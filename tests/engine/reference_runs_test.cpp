// The reference runs: each writes its des fields (and only the few other
// fields it is allowed to), with the numbers its test gives on the same
// bytes, and counts a short or missing des.dat as missing.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/test_table.h"
#include "engine_fixture.h"
#include "platform/files.h"

namespace quarvel {

namespace {

using Fields = std::vector<std::string>;

// The run's changes and this list are compared as vectors, so written must name the fields in the
// order changed_fields returns them, and a field missing from either side fails the test. Each
// pair in same_as is {des number, str number}.
struct ReferenceCase {
    TestId id;
    Fields written;                            // everything the run changes
    std::vector<std::pair<int, int>> same_as;  // des k holds what str k' holds
};

// No str field, ta_pr or timedate appears in any written list, so a reference run that touched the
// user's own results would fail. Poker lists chichi and chinu but not chiprob, because despoker
// leaves chiprob as it found it; the linear complexity entry does list chiprob.
const ReferenceCase kCases[] = {
    {TestId::Frequency,
     {"des1", "des2", "des3", "des4", "des5", "des6"},
     {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}},
    {TestId::BinaryDerivative,
     {"des1", "des2", "des3", "des4", "des5", "des6", "des7", "des8", "des11"},
     {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {11, 11}}},
    {TestId::ChangePoint,
     {"des1", "des2", "des3", "des4", "des5", "des7", "des8", "des9"},
     {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 7}, {8, 8}, {9, 9}}},
    {TestId::Poker,
     {"des1", "des2", "des3", "des7", "des8", "chichi", "chinu", "chidiv2", "nudiv2", "chistart",
      "chiheight", "chixaxis"},
     {{1, 1}, {2, 2}, {3, 3}}},
    {TestId::Runs,
     {"des1", "des2", "des3", "des4", "des5", "des6", "des7", "des8", "chidiv2", "nudiv2"},
     {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}},
    {TestId::SequenceComplexity,
     {"des1", "des2", "des3", "des4"},
     {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    {TestId::LinearComplexity,
     {"des1",          "des2",        "des3",          "des4",     "des5",      "des6",
      "des7",          "des9",        "des10",         "des11",    "chiprob",   "chichi",
      "chinu",         "chidiv2",     "nudiv2",        "chistart", "chiheight", "chixaxis",
      "omegaspecific", "muspecific1", "omegaspecific1"},
     {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {9, 9}, {10, 10}, {11, 11}}},
    {TestId::Universal,
     {"des2", "des3", "des4", "des5", "des6", "des7", "des8", "muspecific", "omegaspecific"},
     {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}},
};

// Looks the text up in whatever fields() holds at the moment of the call, so a caller must first
// put the wanted set of results there. k must lie in 0 to 11; it is not checked.
const char* str_field(int k) {
    const char* all[] = {fields().str0, fields().str1, fields().str2,  fields().str3,
                         fields().str4, fields().str5, fields().str6,  fields().str7,
                         fields().str8, fields().str9, fields().str10, fields().str11};
    return all[k];
}
// Same lookup for the des texts, with the same range for k and the same dependence on the current
// contents of fields().
const char* des_field(int k) {
    const char* all[] = {fields().des0, fields().des1, fields().des2,  fields().des3,
                         fields().des4, fields().des5, fields().des6,  fields().des7,
                         fields().des8, fields().des9, fields().des10, fields().des11};
    return all[k];
}

class ReferenceRuns : public EngineTest {
  protected:
    // The first `bytes` bytes of des.dat as the user's data file.
    void des_as_data(std::size_t bytes) {
        std::ifstream in(find_data_file("des.dat"), std::ios::binary);
        std::vector<uint8_t> head(bytes);
        in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(bytes));
        data(head);
    }
    // Both the user's run and the reference run depend on these values, so they are set once
    // before the pair. Hands of 5 bits give 2^5 - 1 = 31 degrees of freedom, the chinu expected
    // further down.
    void settings() {
        state().m = 5;
        state().blocksize = 4;
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "4000");
    }
};

TEST_F(ReferenceRuns, WriteOnlyTheirFieldsWithTheTestsNumbers) {
    for (const ReferenceCase& c : kCases) {
        SCOPED_TRACE(test_info(c.id).name);
        des_as_data(9000);
        settings();
        fields() = marked_fields();
        // The first 9000 bytes of des.dat serve as user data here, so the str texts of this run
        // are the right answers for the des texts of the reference run.
        test_info(c.id).operation(0, name());  // the user's run, on the same bytes
        ASSERT_EQ(state().returntomenu, 0);
        ResultFields user = fields();
        std::string user_report = report();
        // Marking the fields again wipes out what the user's run wrote, so that changed_fields
        // sees the reference run's writes alone.
        fields() = marked_fields();
        test_info(c.id).reference();
        EXPECT_EQ(state().desmissing, 0);
        EXPECT_EQ(changed_fields(marked_fields(), fields()), c.written);
        ResultFields reference = fields();
        for (auto [des, str] : c.same_as) {
            fields() = user;
            // The text is copied into a string before fields() is overwritten with the reference
            // results; a bare pointer could end up showing the other set.
            std::string user_text = str_field(str);
            fields() = reference;
            EXPECT_EQ(des_field(des), user_text) << "des" << des;
        }
        EXPECT_EQ(report(), user_report);  // no report
    }
}

TEST_F(ReferenceRuns, ChiSquareFieldsAfterwards) {
    des_as_data(9000);
    settings();
    Poker(0, name());
    const float user_chiprob = fields().chiprob;
    despoker();
    // The reference run computes a probability of its own on the way to des7, yet chiprob must
    // still hold the user's value afterwards. Since both runs read the same bytes, des7 has to be
    // that same number in %.4g form.
    EXPECT_EQ(fields().chiprob, user_chiprob);  // put back
    EXPECT_EQ(fields().chinu, 31);
    EXPECT_STREQ(fields().des8, "31");
    EXPECT_STREQ(fields().des7, fmt("%.4g", double{user_chiprob}).c_str());
    Runs(0, name());
    const float runs_chiprob = fields().chiprob;
    desruns();
    EXPECT_EQ(fields().chiprob, runs_chiprob);
    EXPECT_STREQ(fields().des7, fmt("%.4g", double{runs_chiprob}).c_str());
    EXPECT_EQ(fields().ta_pr, runs_chiprob);
}

TEST_F(ReferenceRuns, SequenceComplexityBeyond65000Bits) {
    des_as_data(125000);
    // 125000 bytes are exactly 1000000 bits. At that length the count no longer fits a signed
    // 16-bit integer, which the last check confirms, so a narrow counter or text conversion would
    // show up here.
    std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "1000000");
    Seqcompx(0, name());
    const std::string user_count = fields().str3;
    dessqcx();
    EXPECT_STREQ(fields().des2, "1000000");
    EXPECT_EQ(user_count, fields().des3);
    EXPECT_GT(std::stoi(fields().des3), 32767);
}

TEST_F(ReferenceRuns, ShortDesDatCountsAsMissing) {
    // A des.dat in the current directory is found first; it is too short.
    std::ofstream("des.dat", std::ios::binary) << std::string(100, 'x');
    for (const ReferenceCase& c : kCases) {
        SCOPED_TRACE(test_info(c.id).name);
        // The user's data file is long enough, so des.dat is the only short input.
        data(random_bytes(4000, 81));
        settings();
        fields() = marked_fields();
        // Reset for each case, so that the 1 expected below comes from this reference run and not
        // from the one before.
        state().desmissing = 0;
        test_info(c.id).reference();
        EXPECT_EQ(state().desmissing, 1);
        EXPECT_TRUE(changed_fields(marked_fields(), fields()).empty());
        EXPECT_EQ(state().infile, nullptr);
    }
}

}  // namespace

}  // namespace quarvel

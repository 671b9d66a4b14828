// The run frame common to the tests: which fields each kind of run writes,
// abandonment by Esc or Alt-X, keys that are dropped, consecutive reports,
// the outcome and the settings of the command-line tool.
#include <gtest/gtest.h>

#include "engine/outcome.h"
#include "engine/test_table.h"
#include "engine_fixture.h"

namespace {

using Fields = std::vector<std::string>;

struct FieldCase {
    TestId id;
    Fields interactive;  // fields an interactive run writes
    Fields fast_track;   // fields a fast-track run writes
};

// With random data of 4000 bytes (more than 9 jumps for the linear complexity).
const FieldCase kFieldCases[] = {
    {TestId::Frequency,
     {"str1", "str2", "str3", "str4", "str5", "str6", "ta_pr", "timedate"},
     {"str6", "ta_pr", "timedate"}},
    {TestId::BinaryDerivative,
     {"str1", "str2", "str3", "str4", "str5", "str6", "str7", "str8", "str11", "ta_pr", "timedate"},
     {"str6", "ta_pr", "timedate"}},
    {TestId::ChangePoint,
     {"str1", "str2", "str3", "str4", "str5", "str7", "str8", "str9", "ta_pr", "timedate"},
     {"str7", "ta_pr", "timedate"}},
    {TestId::Poker,
     {"str1", "str2", "str3", "ta_pr", "chiprob", "chichi", "chinu", "chidiv2", "nudiv2",
      "chistart", "chiheight", "chixaxis", "timedate"},
     {"str3", "ta_pr", "chiprob", "chichi", "chinu", "chidiv2", "nudiv2", "chistart", "chiheight",
      "chixaxis", "timedate"}},
    {TestId::Runs,
     {"str1", "str2", "str3", "str4", "str5", "str6", "ta_pr", "chiprob", "chichi", "chinu",
      "chidiv2", "nudiv2", "chistart", "chiheight", "chixaxis", "timedate"},
     {"str6", "ta_pr", "chiprob", "chichi", "chinu", "chidiv2", "nudiv2", "chistart", "chiheight",
      "chixaxis", "timedate"}},
    {TestId::SequenceComplexity,
     {"str1", "str2", "str3", "str4", "str6", "cx_count", "avglc", "timedate"},
     {"str3", "cx_count", "avglc", "timedate"}},
    {TestId::LinearComplexity,
     {"str1",     "str2",          "str3",        "str4",           "str5",     "str6",
      "str7",     "str9",          "str10",       "str11",          "ta_pr",    "chiprob",
      "chichi",   "chinu",         "chidiv2",     "nudiv2",         "chistart", "chiheight",
      "chixaxis", "omegaspecific", "muspecific1", "omegaspecific1", "Fgt9",     "timedate"},
     {"str7", "str9", "str10", "str11", "ta_pr", "chiprob", "chichi", "chinu", "chidiv2", "nudiv2",
      "chistart", "chiheight", "chixaxis", "muspecific1", "omegaspecific1", "Fgt9", "timedate"}},
    {TestId::Universal,
     {"str2", "str3", "str4", "str5", "str6", "str7", "str8", "ta_pr", "muspecific",
      "omegaspecific", "timedate"},
     {"str8", "ta_pr", "muspecific", "omegaspecific", "timedate"}},
};

class RunControl : public EngineTest {
  protected:
    void prepare() {
        data(random_bytes(4000, 11));
        state.m = 4;
        state.blocksize = 3;
        std::snprintf(state.numberbuffer, sizeof state.numberbuffer, "2000");
    }
};

TEST_F(RunControl, EachKindOfRunWritesItsFields) {
    for (const FieldCase& c : kFieldCases) {
        for (int8_t fflag : {0, 1}) {
            SCOPED_TRACE(std::string(test_info(c.id).name) + (fflag ? " fast track" : ""));
            prepare();
            std::filesystem::remove("RESULT.DAT");
            fields = marked_fields();
            test_info(c.id).operation(fflag, name());
            EXPECT_EQ(state.returntomenu, 0);
            EXPECT_EQ(changed_fields(marked_fields(), fields),
                      fflag ? c.fast_track : c.interactive);
            EXPECT_FALSE(report().empty());  // both modes append the report
        }
    }
}

TEST_F(RunControl, EscAbandonsEveryTestWithoutFieldsOrReport) {
    for (const FieldCase& c : kFieldCases) {
        for (int8_t fflag : {0, 1}) {
            SCOPED_TRACE(test_info(c.id).name);
            prepare();
            fields = marked_fields();
            clear_keys();
            push_key(key::Esc);
            test_info(c.id).operation(fflag, name());
            EXPECT_EQ(state.returntomenu, 1);
            EXPECT_EQ(state.finishedprogram, 0);
            EXPECT_TRUE(changed_fields(marked_fields(), fields).empty());
            EXPECT_TRUE(report().empty());  // the Universal test opened it, empty
            EXPECT_EQ(state.infile, nullptr);
            EXPECT_EQ(state.outfile, nullptr);
        }
    }
}

TEST_F(RunControl, EscIsNoticedAtTheNextMultipleOf125) {
    // The observer pushes Esc at the first bar step (byte 0, after its poll);
    // the next poll, at byte 125, sees it: only the steps at 0 and 100 happen.
    data(random_bytes(1000, 3));
    std::vector<double> steps;
    run_settings().progress = [&](double fraction) {
        if (steps.empty()) push_key(key::Esc);
        steps.push_back(fraction);
    };
    fields = marked_fields();
    Frequency(1, name());
    EXPECT_EQ(steps, (std::vector<double>{0.0, 0.1}));
    EXPECT_EQ(state.returntomenu, 1);
    EXPECT_TRUE(changed_fields(marked_fields(), fields).empty());
    EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
}

TEST_F(RunControl, AltXEndsAndOtherKeysAreDropped) {
    data(random_bytes(1000, 4));
    push_extended_key(key::AltX);
    Frequency(1, name());
    EXPECT_EQ(state.finishedprogram, 1);
    EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));

    state.finishedprogram = 0;
    push_key('q');
    push_extended_key(key::Up);
    Frequency(1, name());
    EXPECT_FALSE(kbhit());
    EXPECT_EQ(state.returntomenu, 0);
    EXPECT_EQ(state.finishedprogram, 0);
    EXPECT_FALSE(report().empty());
}

TEST_F(RunControl, ConsecutiveReportsAreAppended) {
    data(random_bytes(500, 5));
    Frequency(1, name());
    std::string first = report();
    Frequency(1, name());
    EXPECT_EQ(report(), first + first);
}

TEST_F(RunControl, OutcomeHoldsTheReportValuesAndText) {
    data(random_bytes(500, 6));
    Frequency(1, name());
    const TestOutcome& outcome = last_outcome();
    EXPECT_EQ(outcome.test, TestId::Frequency);
    EXPECT_EQ(outcome.datafile, "DATA.BIN");
    EXPECT_EQ(outcome.bits_tested, 4000);
    ASSERT_EQ(outcome.values.size(), 4u);
    EXPECT_EQ(outcome.values[0].name, "number_of_zeros");
    EXPECT_EQ(outcome.values[1].name, "number_of_ones");
    EXPECT_EQ(outcome.values[0].value + outcome.values[1].value, 4000);
    EXPECT_TRUE(outcome.values[0].integer);
    EXPECT_EQ(outcome.statistic_name, "z");
    EXPECT_NEAR(outcome.statistic,
                (outcome.values[1].value - outcome.values[0].value) / std::sqrt(4000.0),
                1e-5);  // z in float
    ASSERT_TRUE(outcome.probability.has_value());
    EXPECT_EQ(static_cast<float>(*outcome.probability), fields.ta_pr);
    EXPECT_EQ(outcome.report_text, report());
}

TEST_F(RunControl, ReportsCanBeTurnedOff) {
    data(random_bytes(500, 7));
    run_settings().write_report = false;
    Frequency(1, name());
    EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
    EXPECT_FALSE(last_outcome().report_text.empty());
    EXPECT_STRNE(fields.str6, "");
}

TEST_F(RunControl, DataFileThatCannotBeReadAbandonsTheRun) {
    data(random_bytes(100, 8), 800);
    std::snprintf(state.inbuffer, sizeof state.inbuffer, "GONE.BIN");
    key_for_notice();
    testing::internal::CaptureStderr();
    Frequency(1, name());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot open the data file GONE.BIN"),
              std::string::npos);
    EXPECT_EQ(state.returntomenu, 1);
    EXPECT_EQ(state.infile, nullptr);
    // A file shorter than the bytes asked for.
    data(random_bytes(100, 8));
    state.N = 200;
    state.n = 1600;
    key_for_notice();
    testing::internal::CaptureStderr();
    Changept(1, name());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("fewer than 200 bytes"),
              std::string::npos);
    EXPECT_EQ(state.returntomenu, 1);
    EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
}

TEST_F(RunControl, ComplexityRunWithoutMemoryForItsFewestBitsIsAbandoned) {
    for (auto operation : {Seqcompx, Lincompx}) {
        prepare();
        set_memory_override(350);  // not even the reserve and 96 bits fit
        const ResultFields before = marked_fields();
        fields = before;
        key_for_notice();
        testing::internal::CaptureStderr();
        operation(1, name());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Not enough memory for 96 bits"),
                  std::string::npos);
        EXPECT_EQ(state.returntomenu, 1);
        EXPECT_EQ(state.infile, nullptr);
        EXPECT_TRUE(changed_fields(before, fields).empty());
        EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
    }
}

TEST(TestTable, NamesAndLookups) {
    EXPECT_STREQ(test_info(TestId::Poker).archive_prefix, "POKR_");
    EXPECT_EQ(test_info(TestId::Universal).minimum_file_size, 3030);
    EXPECT_EQ(test_info(TestId::LinearComplexity).minimum_file_size, 96);
    EXPECT_EQ(find_test("runs")->id, TestId::Runs);
    EXPECT_EQ(find_test("nonsense"), nullptr);
    EXPECT_EQ(universal_minimum_file_size(10), 1292800);
}

}  // namespace

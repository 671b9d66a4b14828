// The run frame common to the tests: which fields each kind of run writes,
// abandonment by Esc or Alt-X, keys that are dropped, consecutive reports,
// the outcome and the settings of the command-line tool.
#include <gtest/gtest.h>

#include "engine/outcome.h"
#include "engine/run_parameters.h"
#include "engine/test_table.h"
#include "engine_fixture.h"

namespace quarvel {

namespace {

using Fields = std::vector<std::string>;

// The lists are compared with changed_fields as vectors, so order matters as well as content. In
// the table each fast_track list is a subset of its interactive one: the fast track leaves out
// several of the descriptive texts but keeps timedate.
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
    // Asks the complexity runs for 2000 of the 32000 bits. A random stream makes a jump about
    // every four bits, so some 500 are expected, far more than the 9 needed for the chi-square
    // fields to be written.
    void prepare() {
        data(random_bytes(4000, 11));
        state().m = 4;
        state().blocksize = 3;
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "2000");
    }
};

TEST_F(RunControl, EachKindOfRunWritesItsFields) {
    for (const FieldCase& c : kFieldCases) {
        for (int8_t fflag : {0, 1}) {
            SCOPED_TRACE(std::string(test_info(c.id).name) + (fflag ? " fast track" : ""));
            prepare();
            // Without this, a report left by the previous run would satisfy the check for a
            // non-empty report below.
            std::filesystem::remove("RESULT.DAT");
            // The marks make a write visible even when a test happens to store the value that the
            // field held after the run before.
            fields() = marked_fields();
            test_info(c.id).operation(fflag, name());
            EXPECT_EQ(state().returntomenu, 0);
            EXPECT_EQ(changed_fields(marked_fields(), fields()),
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
            fields() = marked_fields();
            clear_keys();
            // Esc is queued before the run starts, so the first keyboard poll finds it. Keys are
            // cleared first so that nothing left from an earlier pass is read ahead of it.
            push_key(key::Esc);
            test_info(c.id).operation(fflag, name());
            EXPECT_EQ(state().returntomenu, 1);
            // Separates Esc, which only goes back to the menu, from Alt-X, which sets
            // finishedprogram.
            EXPECT_EQ(state().finishedprogram, 0);
            EXPECT_TRUE(changed_fields(marked_fields(), fields()).empty());
            EXPECT_TRUE(report().empty());  // the Universal test opened it, empty
            EXPECT_EQ(state().infile, nullptr);
            EXPECT_EQ(state().outfile, nullptr);
        }
    }
}

TEST_F(RunControl, EscIsNoticedAtTheNextMultipleOf125) {
    // The observer pushes Esc at the first bar step (byte 0, after its poll);
    // the next poll, at byte 125, sees it: only the steps at 0 and 100 happen.
    data(random_bytes(1000, 3));
    std::vector<double> steps;
    run_settings().progress = [&](double fraction) {
        // Steps is still empty only during the first call, so Esc is pushed once. With 1000 bytes
        // the bar moves every 100 bytes and polls come every 125: the step at 100 precedes the
        // poll at 125, and the step at 200 is never reached.
        if (steps.empty()) push_key(key::Esc);
        steps.push_back(fraction);
    };
    fields() = marked_fields();
    Frequency(1, name());
    EXPECT_EQ(steps, (std::vector<double>{0.0, 0.1}));
    EXPECT_EQ(state().returntomenu, 1);
    EXPECT_TRUE(changed_fields(marked_fields(), fields()).empty());
    EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
}

// The keyboard polls and progress-bar steps of a fast-track run in order, as
// a loop that reads one byte at a time meets them: a poll is -1, a step its
// fraction of the run.
std::vector<double> literal_rhythm(TestId id, int64_t N, int m, int L) {
    std::vector<double> events;
    auto poll = [&] { events.push_back(-1); };
    auto step = [&](double fraction) { events.push_back(fraction); };
    // The lower bound of 1 keeps the remainders below from dividing by zero when N is under 10 or
    // 5. For N = 20011, Ndiv10 is 2001 and Ndiv5 is 4002.
    const int64_t Ndiv10 = std::max<int64_t>(1, N / 10), Ndiv5 = std::max<int64_t>(1, N / 5);
    switch (id) {
        case TestId::Frequency:
        case TestId::BinaryDerivative:
        case TestId::Runs:
            // The Binary Derivative and Runs tests take byte 0 apart; the
            // Runs test draws its first step before reading.
            if (id == TestId::Runs && N >= 1000) step(0);
            // Where a poll and a step fall on the same byte, the poll comes first, so a key pushed
            // by that step waits for the next poll. For N = 20011 the Frequency test makes 11
            // steps, at 0, 2001 and so on up to 20010, while the Binary Derivative starts at byte
            // 1 and makes 10.
            for (int64_t j = id == TestId::Frequency ? 0 : 1; j < N; ++j) {
                if (j % 125 == 0) poll();
                if (N >= 1000 && j % Ndiv10 == 0) step(static_cast<double>(j) / N);
            }
            break;
        case TestId::ChangePoint:
            // Each pass fills half of the bar. For N = 20011 a pass has six steps, at bytes 0,
            // 4002, 8004, 12006, 16008 and 20010, and the second pass begins at 0.5.
            for (int pass = 0; pass < 2; ++pass)
                for (int64_t j = 0; j < N; ++j) {
                    if (pass == 0 && j % 125 == 0) poll();  // fast track: no polls in pass 2
                    if (N >= 1000 && j % Ndiv5 == 0) step(0.5 * pass + 0.5 * j / N);
                }
            break;
        case TestId::Poker: {
            // A group is m bytes, which is 8 hands of m bits, and both polls and steps count
            // groups rather than bytes. For N = 20011 and m = 5 there are 4002 groups, so G10 is
            // 400 and the steps fall at groups 400 to 4000, ten in all; group 0 draws none. The
            // threshold for showing the bar is still on N.
            const int64_t groups = N / m, G10 = std::max<int64_t>(1, groups / 10);
            for (int64_t j = 0; j < groups; ++j) {
                if (j % 125 == 0) poll();
                if (N >= 1000 && j > 0 && j % G10 == 0) step(static_cast<double>(j) / groups);
            }
            break;
        }
        case TestId::Universal: {
            // Q and K count blocks of L bits, while used is the number of bytes that hold them,
            // rounded up. For N = 20011 and L = 4: Q = 160, K = 39862, used = 20011.
            const int64_t Q = 10 << L, K = 8 * N / L - Q, used = ((Q + K) * L + 7) / 8;
            const int64_t nochardiv10 = std::max<int64_t>(1, (Q + K) * L / 8 / 10);
            // P advances in blocks, one stretch of Q at a time, while NN counts bytes within the
            // stretch. With the values above a full stretch is 80 bytes, and the last, from P =
            // 40000, has 22 blocks in 11 bytes.
            for (int64_t P = 0; P < Q + K; P += Q) {
                const int64_t bytes = P == 0 ? Q * L / 8 : (std::min(Q, Q + K - P) * L + 7) / 8;
                // The step condition mixes units: P in blocks plus NN bytes, weighted by 3 after
                // the first stretch. With nochardiv10 = 2001 the second step comes at P = 1920, NN
                // = 27, as 1920 + 3 * 27 = 2001. Its fraction uses true byte positions, (960 + 27)
                // / 20011, or about 0.049, so these steps are not even tenths.
                const int64_t times = P == 0 ? 1 : 3;
                for (int64_t NN = 0; NN < bytes; ++NN) {
                    if ((P + NN) % 125 == 0) poll();
                    if ((P + times * NN) % nochardiv10 == 0)
                        step(static_cast<double>(P * L / 8 + NN) / used);
                }
            }
            break;
        }
        default:
            break;
    }
    return events;
}

TEST_F(RunControl, PollsAndBarStepsFollowTheByteLoop) {
    // 20011 is no multiple of 5 or 10, so the divisions that set the step spacing round down and
    // the Poker test has a byte left over after its last whole group.
    const int64_t N = 20011;
    const int m = 5, L = 4;
    for (TestId id : {TestId::Frequency, TestId::BinaryDerivative, TestId::ChangePoint,
                      TestId::Poker, TestId::Runs, TestId::Universal}) {
        SCOPED_TRACE(test_info(id).name);
        const std::vector<double> events = literal_rhythm(id, N, m, L);
        std::vector<double> all_steps;
        // Polls are stored as -1 and fractions are never negative, so the sign tells the two
        // apart.
        std::copy_if(events.begin(), events.end(), std::back_inserter(all_steps),
                     [](double e) { return e >= 0; });
        // With Esc pushed at the third step, there must be at least one later step for the cut to
        // be visible.
        ASSERT_GE(all_steps.size(), 4u);
        // Every step; then Esc pushed at the third step, seen by the next poll.
        for (bool esc : {false, true}) {
            data(random_bytes(N, 5));
            state().m = m;
            state().blocksize = L;
            std::vector<double> steps;
            run_settings().progress = [&](double fraction) {
                steps.push_back(fraction);
                if (esc && steps.size() == 3) push_key(key::Esc);
            };
            test_info(id).operation(1, name());
            std::vector<double> expected = all_steps;
            if (esc) {
                // Fractions grow through a run, so the first event equal to the third step is that
                // step itself, and the search for the next poll starts there.
                auto third = std::find(events.begin(), events.end(), all_steps[2]);
                auto next_poll = std::find(third, events.end(), -1.0);
                // Steps that lie between the third one and the next poll still happen, so they are
                // counted in. In the Frequency case the third step is at byte 4002 and the next
                // poll at 4125, which leaves exactly three steps.
                expected.assign(all_steps.begin(),
                                all_steps.begin() + std::count_if(events.begin(), next_poll,
                                                                  [](double e) { return e >= 0; }));
                // If no poll followed the third step, the run would finish normally and
                // returntomenu would stay 0.
                EXPECT_EQ(state().returntomenu, next_poll != events.end());
            }
            // The doubles are compared exactly, so literal_rhythm has to form each fraction with
            // arithmetic that rounds the same way as the engine's. Changing a formula on one side,
            // even to an equivalent one, can break this.
            EXPECT_EQ(steps, expected) << (esc ? "with Esc" : "");
            // Keys and the return flag outlive a run, so both are reset here; otherwise an unread
            // Esc could abandon the next run in the loop.
            clear_keys();
            state().returntomenu = 0;
        }
    }
}

TEST_F(RunControl, AltXEndsAndOtherKeysAreDropped) {
    data(random_bytes(1000, 4));
    push_extended_key(key::AltX);
    Frequency(1, name());
    EXPECT_EQ(state().finishedprogram, 1);
    EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));

    // The Alt-X run left this at 1, so it is cleared to show that the next run does not set it.
    state().finishedprogram = 0;
    push_key('q');
    push_extended_key(key::Up);
    Frequency(1, name());
    // The polls must take unknown keys out of the queue as well as ignore them, or they would
    // reach whatever reads the keyboard after the run.
    EXPECT_FALSE(kbhit());
    EXPECT_EQ(state().returntomenu, 0);
    EXPECT_EQ(state().finishedprogram, 0);
    EXPECT_FALSE(report().empty());
}

TEST_F(RunControl, ConsecutiveReportsAreAppended) {
    data(random_bytes(500, 5));
    Frequency(1, name());
    std::string first = report();
    Frequency(1, name());
    // Exact doubling shows that the second block went after the first without replacing it, and
    // that the text of the block depends only on the data and settings.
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
    // 500 bytes are 4000 bits, and each is either a zero or a one.
    EXPECT_EQ(outcome.values[0].value + outcome.values[1].value, 4000);
    EXPECT_TRUE(outcome.values[0].integer);
    EXPECT_EQ(outcome.statistic_name, "z");
    // The sign of z follows the ones: (ones - zeros) / sqrt(n), so a surplus of zeros makes it
    // negative.
    EXPECT_NEAR(outcome.statistic,
                (outcome.values[1].value - outcome.values[0].value) / std::sqrt(4000.0),
                1e-5);  // z in float
    ASSERT_TRUE(outcome.probability.has_value());
    // The outcome's probability is narrowed to float before comparing, because ta_pr holds a float
    // and an exact match is wanted.
    EXPECT_EQ(static_cast<float>(*outcome.probability), fields().ta_pr);
    EXPECT_EQ(outcome.report_text, report());
}

TEST_F(RunControl, ReportsCanBeTurnedOff) {
    data(random_bytes(500, 7));
    // Turns off only the report file. The run still composes its text for the outcome and still
    // fills the str fields, as the checks below require.
    run_settings().write_report = false;
    Frequency(1, name());
    EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
    EXPECT_FALSE(last_outcome().report_text.empty());
    EXPECT_STRNE(fields().str6, "");
}

TEST_F(RunControl, DataFileThatCannotBeReadAbandonsTheRun) {
    data(random_bytes(100, 8), 800);
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "GONE.BIN");
    key_for_notice();
    testing::internal::CaptureStderr();
    Frequency(1, name());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot open the data file GONE.BIN"),
              std::string::npos);
    EXPECT_EQ(state().returntomenu, 1);
    EXPECT_EQ(state().infile, nullptr);
    // A file shorter than the bytes asked for.
    data(random_bytes(100, 8));
    // Asks for twice the 100 bytes that the file has, with n kept at 8 * N. The file opens, so
    // this reaches the length check and not the open failure tested above.
    state().N = 200;
    state().n = 1600;
    key_for_notice();
    testing::internal::CaptureStderr();
    Changept(1, name());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("fewer than 200 bytes"),
              std::string::npos);
    EXPECT_EQ(state().returntomenu, 1);
    EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
}

TEST_F(RunControl, ComplexityRunWithoutMemoryForItsFewestBitsIsAbandoned) {
    // Both complexity tests cut their bit count to fit the memory but go no lower than 96 bits, so
    // the 2000 requested by prepare cannot be reduced far enough here and the run has to stop.
    for (auto operation : {Seqcompx, Lincompx}) {
        prepare();
        set_memory_override(350);  // not even the reserve and 96 bits fit
        const ResultFields before = marked_fields();
        fields() = before;
        key_for_notice();
        testing::internal::CaptureStderr();
        operation(1, name());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Not enough memory for 96 bits"),
                  std::string::npos);
        EXPECT_EQ(state().returntomenu, 1);
        EXPECT_EQ(state().infile, nullptr);
        // The refusal has to come before any result is stored, so the fields still equal the
        // marked set taken before the run.
        EXPECT_TRUE(changed_fields(before, fields()).empty());
        EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
    }
}

TEST(TestTable, NamesAndLookups) {
    EXPECT_STREQ(test_info(TestId::Poker).archive_prefix, "POKR_");
    EXPECT_EQ(test_info(TestId::Universal).minimum_file_size, 3030);
    EXPECT_EQ(test_info(TestId::LinearComplexity).minimum_file_size, 96);
    EXPECT_EQ(find_test("runs")->id, TestId::Runs);
    // An unknown name gives a null pointer, so a caller has to test the result before using it.
    EXPECT_EQ(find_test("nonsense"), nullptr);
    // Both Universal sizes fit 1010 * 2^L blocks of L bits: L = 3 gives 8080 * 3 / 8 = 3030 bytes,
    // the table's minimum, and L = 10 gives 1034240 * 10 / 8 = 1292800.
    EXPECT_EQ(universal_minimum_bytes(10), 1292800);
}

}  // namespace

}  // namespace quarvel

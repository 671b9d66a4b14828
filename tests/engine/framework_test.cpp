// The framework: the normal tail, number text, the chi-square and gamma
// functions, the openers, the time stamp, the report writer and the
// checkpoints of the block reader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/chi_square.h"
#include "engine/normal.h"
#include "engine/number_text.h"
#include "engine/report.h"
#include "engine/stream_reader.h"
#include "engine/test_files.h"
#include "engine/test_screens.h"
#include "engine_fixture.h"
#include "tests/program_end_capture.h"

namespace quarvel {

namespace {

using Framework = EngineTest;

TEST(Normal, UpperTailWithTheTruePi) {
    // The documented pi = 3.14 would give 0.50013 at 0.
    for (float x : {0.0f, 0.3f, 1.0f, 1.96f, 2.236f, 3.0f, 4.4f}) {
        // normal can change its first argument, so it gets a copy and x stays intact for the
        // reference.
        float v = x, Q = -1;
        normal(v, Q);
        EXPECT_NEAR(Q, upper_tail(x), 2e-7) << x;
    }
    float x = -1, Q;
    normal(x, Q);
    EXPECT_NEAR(Q, 0.158655, 1e-6);
    EXPECT_EQ(x, 1);  // the caller's variable now holds |x|
    // From 4.5 outwards the result is exactly 0, while 4.4 above still gives a tail close to the
    // reference.
    for (float edge : {4.5f, -4.5f, -7.0f, 9.0f}) {
        x = edge;
        normal(x, Q);
        EXPECT_EQ(Q, 0);
        EXPECT_EQ(x, edge);  // left as it was
    }
}

TEST(NumberText, ShortestGeneralFormWithWholeNumbersInFull) {
    struct Case {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {1.0, 3, "1"},
        {0.5, 3, "0.5"},
        {0.000335, 3, "0.000335"},
        {0.0000335, 3, "3.35e-05"},
        {15.0500002f, 3, "15.1"},
        // Large values are written out: a count of jumps or a threshold
        // compared with a count, never "2.59e+06".
        {1234567, 3, "1234567"},
        {2585584.4, 4, "2585584"},
        {17548.9, 3, "17549"},
        {-2043.7, 3, "-2044"},
        {999.6, 3, "1000"},
        {2.5e15, 3, "2.5e+15"},
        {-2.236, 3, "-2.24"},
        {617.0, 3, "617"},
        {4911.7, 4, "4912"},
        {0.02534, 4, "0.02534"},
        {255, 4, "255"},
        {0, 3, "0"},
    };
    for (const Case& c : cases) {
        char field[20];
        real_text(field, c.value, c.digits);
        EXPECT_STREQ(field, c.text) << c.value;
    }
    char field[20];
    count_text(field, 2147483647);
    EXPECT_STREQ(field, "2147483647");
    count_text(field, -5);
    EXPECT_STREQ(field, "-5");
}

TEST(NumberText, ProbabilitiesInOneFormOnEveryScreen) {
    struct Case {
        double p, smallest;
        const char* text;
    } cases[] = {
        {1.0, kDoubleFloor, "1"},
        {0.5, kDoubleFloor, "0.5"},
        {0.04999, kDoubleFloor, "0.05"},
        {0.0001523, kDoubleFloor, "0.000152"},
        {0.0001, kDoubleFloor, "0.0001"},
        {0.0000152, kDoubleFloor, "1.52e-05"},
        {7.4291e-35, kDoubleFloor, "7.43e-35"},
        {4e-110, kDoubleFloor, "4e-110"},
        {1e-300, kDoubleFloor, "1e-300"},
        {0, kDoubleFloor, "< 1e-300"},
        {1e-310, kDoubleFloor, "< 1e-300"},
        {0, kFloatFloor, "< 1e-37"},
        {4e-110, kFloatFloor, "< 1e-37"},
        {1e-40, kFloatFloor, "< 1e-37"},
        {2e-37, kFloatFloor, "2e-37"},
    };
    for (const Case& c : cases) {
        char field[20];
        probability_text(field, c.p, c.smallest);
        EXPECT_STREQ(field, c.text) << c.p;
    }
    // From a field's text: "0" is a single-precision value that underflowed.
    // "4e-110" came from a double-precision probability.
    const char fields[][20] = {"1.52e-05", "0", "0.999", "nan", "4e-110", "< 1e-300"};
    const char* shown[] = {"1.52e-05", "< 1e-37", "0.999", "nan", "4e-110", "< 1e-300"};
    for (int k = 0; k < 6; ++k) {
        char text[20];
        probability_text(text, fields[k]);
        EXPECT_STREQ(text, shown[k]) << fields[k];
    }
}

// Q(a, x) from a long series in long double, for comparison.
double reference_q(double a, double x) {
    // Builds the terms of the lower part P(a, x), each from the last by the factor x / (a + n),
    // and returns 1 - P. For a = 1 this is e^-x. Both a and x should be above 0.
    long double term = 1.0L / a, sum = term;
    for (int n = 1; n < 5000; ++n) {
        term *= x / (a + n);
        sum += term;
    }
    long double p = sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
    return static_cast<double>(1.0L - p);
}

TEST(ChiSquare, TailProbabilities) {
    reset_state();
    struct Case {
        float nu, chi;
    } cases[] = {{2, 2}, {2, 10}, {255, 255}, {255, 300}, {16, 7.5f}, {1, 0.2f}, {8, 40}};
    for (const Case& c : cases) {
        chi_square(chisqr3, c.nu, c.chi);
        EXPECT_NEAR(fields().chiprob, reference_q(c.nu / 2, c.chi / 2), 2e-6)
            << c.nu << " " << c.chi;
    }
    chi_square(chisqr3, 2, 2);
    EXPECT_NEAR(fields().chiprob, std::exp(-1.0), 1e-6);
    chi_square(chisqr3, 2, 10);
    EXPECT_NEAR(fields().chiprob, std::exp(-5.0), 1e-7);
    chi_square(chisqr3, 4, 0);
    EXPECT_EQ(fields().chiprob, 1);
    EXPECT_NEAR(gammln(5), std::log(24.0), 1e-6);
}

TEST(ChiSquare, MembersSetTheirFields) {
    reset_state();
    state().vgascreen = 1;
    chi_square(chisqr6, 8.9f, 12.5f);
    EXPECT_EQ(fields().chistart, 334);
    EXPECT_EQ(fields().chinu, 8);  // truncated
    EXPECT_EQ(fields().chichi, 12.5f);
    EXPECT_EQ(fields().chiheight, 50);
    EXPECT_EQ(fields().chixaxis, 410);
    EXPECT_FLOAT_EQ(fields().nudiv2, 4.45f);
    EXPECT_FLOAT_EQ(fields().chidiv2, 6.25f);
    chi_square(chisqr3, 255, 255);
    EXPECT_EQ(fields().chistart, 331);
    EXPECT_EQ(fields().chinu, 255);
    // The Runs reference member sets only nudiv2, chidiv2 and chiprob.
    chi_square(chisqr44, 2, 2);
    EXPECT_EQ(fields().chinu, 255);
    EXPECT_EQ(fields().chichi, 255);
    EXPECT_EQ(fields().chistart, 331);
    EXPECT_EQ(fields().nudiv2, 1);
    EXPECT_NEAR(fields().chiprob, std::exp(-1.0), 1e-6);
    state().vgascreen = 0;
    chi_square(chisqr33, 3, 1);
    EXPECT_EQ(fields().chixaxis, 280);
}

// The numerical messages go through the screens, which wait for a key
// outside a fast-track run; without screens they are lines on standard error
// and nothing waits. Either way the probability is defined.
TEST(ChiSquare, FailuresAreToldThroughTheScreensAndLeaveADefinedValue) {
    struct Recorder : TestScreens {
        void numericalmessage(const std::string& text, bool wait) override {
            told += text;
            waits += wait;
        }
        std::string told;
        int waits = 0;
    };
    for (bool screens : {false, true}) {
        SCOPED_TRACE(screens);
        reset_state();
        reset_keyboard();
        Recorder recorder;
        if (screens) install_test_screens(&recorder);
        testing::internal::CaptureStderr();
        push_key('a');
        fields().chiprob = std::numeric_limits<float>::quiet_NaN();
        gammq(0, 3);  // a <= 0: ln Gamma undefined
        EXPECT_EQ(fields().chiprob, 1);
        gammq(1, -2);  // the GAMMQ message, then the series' two lines
        EXPECT_EQ(fields().chiprob, 1);
        gammq(10000, 9999);  // the series does not converge in 100 terms
        EXPECT_TRUE(std::isfinite(fields().chiprob));
        EXPECT_TRUE(kbhit());  // the engine itself waits for no key
        const std::string out = testing::internal::GetCapturedStderr();
        install_test_screens(nullptr);
        const std::string& told = screens ? recorder.told : out;
        EXPECT_EQ(recorder.waits, screens ? 4 : 0);
        EXPECT_NE(told.find("Invalid arguments in routine GAMMQ"), std::string::npos);
        EXPECT_NE(told.find("\nin routine GSER, x = "), std::string::npos);
        EXPECT_NE(told.find("\nx less than 0 in routine GSER"), std::string::npos);
        EXPECT_NE(told.find("a too large, ITMAX too small in routine GSER"), std::string::npos);
    }
}

TEST_F(Framework, OpenersAndTheirSensesOfFileexistence) {
    data({1, 2, 3});
    openinputfile();
    ASSERT_NE(state().infile, nullptr);
    EXPECT_EQ(state().fileexistence, 0);
    std::fclose(state().infile);
    openopeninputfile();
    EXPECT_EQ(state().fileexistence, 1);
    std::fclose(state().infile);
    // A PC-style name is resolved without regard to case.
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "data.bin");
    state().fileexistence = 0;
    openinputfile();
    ASSERT_NE(state().infile, nullptr);
    std::fclose(state().infile);
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "MISSING.BIN");
    openinputfile();
    EXPECT_EQ(state().infile, nullptr);
    EXPECT_EQ(state().fileexistence, 1);
    state().fileexistence = 0;
    openopeninputfile();
    EXPECT_EQ(state().fileexistence, 0);
    opendesfile();  // the built des.dat
    ASSERT_NE(state().infile, nullptr);
    EXPECT_EQ(state().desmissing, 0);
    std::fclose(state().infile);
}

TEST_F(Framework, ReportFileThatCannotBeOpenedEndsTheProgram) {
    std::snprintf(state().outbuffer, sizeof state().outbuffer, "NODIR\\R.DAT");
    key_for_notice();
    testing::internal::CaptureStderr();
    const auto end = program_end_of([] { openoutputfile(); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "fopen outputfile failed.\n");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status(), 0);
    EXPECT_TRUE(end->shown());
    EXPECT_FALSE(kbhit());  // the notice took its key
}

TEST_F(Framework, TimeStamp) {
    EXPECT_EQ(take_time_stamp(), kStamp);
    EXPECT_STREQ(fields().timedate, "30/06/93");
}

TEST_F(Framework, ReportBlockIsWrittenWholeOrNotAtAll) {
    std::FILE* out = std::fopen("R.DAT", "a");
    ASSERT_TRUE(append_report(out, "first block"));
    std::fclose(out);
    std::FILE* full = std::fopen("/dev/full", "a");
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(append_report(full, std::string(10000, 'x')));
    std::fclose(full);
    // A failed write inside a run is reported; the outcome is still kept.
    data(random_bytes(100, 1));
    std::snprintf(state().outbuffer, sizeof state().outbuffer, "/dev/full");
    testing::internal::CaptureStderr();
    Frequency(1, name());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be written"),
              std::string::npos);
}

TEST_F(Framework, ReaderMeetsTheCheckpointsOfAByteLoop) {
    struct Case {
        int64_t to, period, stop_at;  // read bytes [0, to) of 300; stop at that checkpoint
        ReadEnd end;
        std::vector<int64_t> seen;
        std::size_t consumed;
    };
    const Case cases[] = {
        // Stopped at 250: byte 250 is not read.
        {300, 125, 250, ReadEnd::Stopped, {0, 125, 250}, 250},
        // The file ends at 300: the checkpoint before the missing byte is met.
        {1000, 100, -1, ReadEnd::EndOfFile, {0, 100, 200, 300}, 300},
    };
    data(random_bytes(300, 2));
    for (const Case& c : cases) {
        std::FILE* f = std::fopen("DATA.BIN", "rb");
        StreamReader reader(f);
        std::vector<int64_t> seen;
        std::size_t consumed = 0;
        ReadEnd end = read_bytes(
            reader, 0, c.to, [&](int64_t i) { return next_multiple(i, c.period); },
            [&](int64_t i) {
                seen.push_back(i);
                // Returning false stops the read before byte i. A stop_at of -1 matches no index,
                // so that case runs into the end of the file.
                return i != c.stop_at;
            },
            [&](const uint8_t*, std::size_t count) { consumed += count; });
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(consumed, c.consumed);
        std::fclose(f);
    }
}

}  // namespace

}  // namespace quarvel

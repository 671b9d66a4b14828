// The Linear Complexity test: its report block, the jump-size section, |z| in
// the report and the fields, and long streams through the half-GCD.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/kernels/linear_complexity.h"
#include "engine_fixture.h"

namespace quarvel {

namespace {

using LincompxTest = EngineTest;

TEST_F(LincompxTest, ReportBlockOfTheZeroStream) {
    // L = 0 throughout, no jumps. z = (0 - 48) * sqrt(81/86) = -46.584 and
    // for the jumps (0 - 24) / sqrt(12) = -6.928: both reported as |z|; the
    // complexity's probability is 0, that of no jumps 3 * 2^-96; no jump-size
    // section.
    data(std::vector<uint8_t>(12, 0x00));
    std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "96");
    Lincompx(0, name());
    std::string expected = "\n";  // this title begins with two line breaks
    expected += head("LINEAR COMPLEXITY TEST", 24, 96) +
                "\n\nLinear Complexity of stream                     =          0"
                "\nStandardised value of linear complexity         =     46.584"
                "\n\nSignificance probability of Linear Complexity   =      0.000"
                "\n\n\nLINEAR COMPLEXITY PROFILE - NUMBER OF JUMPS\n" +
                underline(43) +
                "\n\nNumber of jumps                             =          0"
                "\n\nStandardised value of number of jumps       =      6.928"
                "\n\nSignificance probability of number of jumps =      0.000" +
                closing();
    EXPECT_EQ(report(), expected);
    EXPECT_STREQ(fields().str3, "0");
    EXPECT_STREQ(fields().str4, "46.58");
    EXPECT_STREQ(fields().str5, "0");
    EXPECT_STREQ(fields().str9, "0");
    EXPECT_STREQ(fields().str10, "3.79e-29");
    EXPECT_STREQ(fields().str11, "6.93");
    EXPECT_EQ(fields().Fgt9, 0);
    EXPECT_EQ(fields().muspecific1, 24);
    EXPECT_FLOAT_EQ(fields().omegaspecific1, std::sqrt(12.0f));
    EXPECT_FLOAT_EQ(fields().omegaspecific, std::sqrt(86.0f / 81.0f));
}

TEST_F(LincompxTest, JumpsOfStructuredStreams) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* jumps;
    } cases[] = {
        {std::vector<uint8_t>(100, 0x55), "1"},  // 0101...: one jump, of height 2
        {[] {
             std::vector<uint8_t> b(100, 0x00);
             b.back() = 0x01;  // 0...01: one jump, of height n, counted at 20
             return b;
         }(),
         "1"},
    };
    for (const Case& c : cases) {
        data(c.bytes);
        state().numberbuffer[0] = '\0';
        Lincompx(1, name());
        EXPECT_STREQ(fields().str9, c.jumps);
        EXPECT_EQ(fields().Fgt9, 0);
    }
}

TEST_F(LincompxTest, JumpSizesOfRandomData) {
    // About 2000 jumps in 8000 bits: Count = 9 categories, 8 degrees of freedom.
    std::vector<uint8_t> bytes = random_bytes(1000, 61);
    data(bytes);
    std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "8000");
    Lincompx(0, name());
    LinearComplexityProfiler profiler(bytes.data(), 8000);
    profiler.advance_to(8000);
    LinearComplexityResult r = profiler.result();
    ASSERT_NEAR(r.jumps, 2000, 100);
    EXPECT_EQ(fields().Fgt9, 1);
    EXPECT_EQ(fields().chinu, 8);
    EXPECT_EQ(fields().chistart, 334);
    EXPECT_STREQ(fields().str9, std::to_string(r.jumps).c_str());
    EXPECT_STREQ(fields().str6, std::to_string(r.jumps).c_str());
    EXPECT_STREQ(fields().str3, std::to_string(r.complexity).c_str());
    // The chi statistic of the heights, merged from height 9 up.
    double Chi = 0;
    int64_t top = 0;
    for (int h = 9; h <= 20; ++h) top += r.heights[h];
    for (int h = 1; h <= 9; ++h) {
        double expected = r.jumps * std::ldexp(1.0, -(h < 9 ? h : 8));
        double observed = h < 9 ? r.heights[h] : top;
        Chi += (observed - expected) * (observed - expected) / expected;
    }
    EXPECT_NEAR(fields().chichi, Chi, 1e-3);
    // Past the exact law, the normal tail with the exact mean and variance.
    const double z = (r.jumps - (2000 - 1.0 / 6)) / std::sqrt(1000 - 17.0 / 36);
    EXPECT_NEAR(fields().ta_pr, 2 * upper_tail(std::fabs(z)), 2e-6);
    EXPECT_NE(report().find("\n\n\nLINEAR COMPLEXITY PROFILE-JUMPS SIZE\n" + underline(36) +
                            fmt("\n\nChi statistic             = %10.3f", Chi) +
                            "\n\nDegrees of freedom        =          8"),
              std::string::npos);
}

TEST_F(LincompxTest, LongStreamsTakeTheHalfGcdWithTheSameResultsAndPolls) {
    // Past the boundary the profile comes from the partial quotients: the same
    // complexity and jumps as the profiler, every bar step in order, and Esc
    // seen at the poll after the step that pushed it.
    const int32_t N = quarvel::kHalfGcdFromBits / 8 + 1000;
    const std::vector<uint8_t> bytes = random_bytes(N, 63);
    data(bytes);
    LinearComplexityProfiler profiler(bytes.data(), 8 * N);
    profiler.advance_to(8 * N);
    const LinearComplexityResult want = profiler.result();
    std::vector<double> steps;
    run_settings().progress = [&](double fraction) { steps.push_back(fraction); };
    state().numberbuffer[0] = '\0';
    Lincompx(1, name());
    EXPECT_STREQ(fields().str9, std::to_string(want.jumps).c_str());
    ASSERT_EQ(steps.size(), 10u);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], (i + 1) / 10.0, 1e-4);
    Lincompx(0, name());
    EXPECT_STREQ(fields().str3, std::to_string(want.complexity).c_str());

    steps.clear();
    std::filesystem::remove("RESULT.DAT");
    run_settings().progress = [&](double fraction) {
        steps.push_back(fraction);
        if (steps.size() == 5) push_key(key::Esc);
    };
    Lincompx(1, name());
    EXPECT_EQ(steps.size(), 5u);
    EXPECT_EQ(state().returntomenu, 1);
    EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
}

TEST_F(LincompxTest, BitCountAndMemoryLimit) {
    data(random_bytes(3000, 62));
    std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "40");
    Lincompx(1, name());
    EXPECT_EQ(state().n, 96);  // raised to 96
    std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "24000");
    set_memory_override(300 + LinearComplexityProfiler::memory_needed(8000) + 1000);
    testing::internal::CaptureStderr();
    Lincompx(1, name());
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_LE(state().n, 8000);
    EXPECT_GT(state().n, 7000);
    EXPECT_NE(out.find(std::to_string(state().n) + " bits will be tested"), std::string::npos);
}

}  // namespace

}  // namespace quarvel

// The Runs test: its report block, the top category and its extension to
// length 20 on very long streams.
#include <gtest/gtest.h>

#include "engine/run_counts.h"
#include "engine_fixture.h"

namespace quarvel {

namespace {

using RunsTest = EngineTest;

TEST_F(RunsTest, ReportBlockOfRunsOfFour) {
    // 0xF0 six times: 12 runs of length 4, counted at Top = 2 (n = 48).
    // Ex_L[1] = 6.25, Ex_L[2] = 48 / 8 = 6: Chi = 2 * 6.25 = 12.5, 2 degrees
    // of freedom. The probability is the statistic's own (about 0.005), not
    // the chi-square's e^-6.25.
    data(std::vector<uint8_t>(6, 0xF0));
    Runs(0, name());
    EXPECT_EQ(report(), head("RUNS TEST", 9, 48) +
                            "\n\nNumber of runs               =         12"
                            "\nRuns of Ones                 =          6"
                            "\nChi-Squared statistic        =     12.500"
                            "\n\nDegrees of Freedom           =          2"
                            "\nSignificance probability     =      0.005" +
                            closing());
    EXPECT_STREQ(fields().str3, "12");
    EXPECT_STREQ(fields().str4, "6");
    EXPECT_STREQ(fields().str5, "6");
    EXPECT_STREQ(fields().str6, "12.5");
    const float expected[] = {6.25f, 6};
    EXPECT_FLOAT_EQ(fields().chiprob, runs_probability(48, expected, 12.5));
    EXPECT_EQ(fields().ta_pr, fields().chiprob);
    EXPECT_EQ(fields().chinu, 2);
}

TEST_F(RunsTest, TopCategoryByLength) {
    struct Case {
        std::size_t bytes;
        int degrees;
    } cases[] = {
        {6, 2},      // n = 48: Top 2
        {1000, 16},  // n = 8000: Top 9
        // n = 12 000 000: every length up to 19 expects 5 or more runs; the
        // top category is 20 (runs of 20 or more), 38 degrees of freedom.
        {1500000, 38},
    };
    for (const Case& c : cases) {
        data(random_bytes(c.bytes, 41));
        Runs(1, name());
        EXPECT_EQ(fields().chinu, c.degrees) << c.bytes;
        EXPECT_TRUE(std::isfinite(fields().chiprob));
        EXPECT_GT(fields().chiprob, 0.0001);  // random data fit the expected counts
    }
}

TEST_F(RunsTest, StructuredStreams) {
    data(std::vector<uint8_t>(100, 0x55));  // alternating: n runs of length 1
    Runs(0, name());
    EXPECT_STREQ(fields().str3, "800");
    EXPECT_LT(fields().chiprob, 1e-6);
    data(std::vector<uint8_t>(100, 0x00));  // constant: one run
    Runs(0, name());
    EXPECT_STREQ(fields().str3, "1");
    EXPECT_STREQ(fields().str4, "0");
    EXPECT_STREQ(fields().str5, "1");
}

TEST_F(RunsTest, RaisesTheRequestTo48Bits) {
    data(std::vector<uint8_t>(10, 0xF0), 8);
    Runs(1, name());
    EXPECT_EQ(state().n, 48);
    EXPECT_EQ(state().N, 6);
}

}  // namespace

}  // namespace quarvel

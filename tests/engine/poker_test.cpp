// The Poker test: its report block, the hand-size edge cases and exact sums
// of squares.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace quarvel {

namespace {

using PokerTest = EngineTest;

// Q(a, x) by a long series, independent of the engine's gamma functions.
double upper_gamma(double a, double x) {
    long double term = 1.0L / a, sum = term;
    for (int k = 1; k < 5000; ++k) {
        term *= x / (a + k);
        sum += term;
    }
    return static_cast<double>(1.0L - sum * std::exp(-x + a * std::log(x) - std::lgamma(a)));
}

TEST_F(PokerTest, ReportBlockOfOneHand) {
    // m = 8 on one byte: one hand, Chi = 256 * 1 / 1 - 1 = 255.
    data({0xA7});
    state().m = 8;
    Poker(1, name());
    EXPECT_EQ(report(),
              head("POKER TEST", 10, 8) +
                  "\nSize of hand tested:            8"
                  "\n"
                  "\n\nChi-Squared Value for Poker Test  =        255"
                  "\n\nDegrees of freedom                =        255" +
                  fmt("\nSignificance probability          = %10.3f", upper_gamma(127.5, 127.5)) +
                  closing());
    EXPECT_STREQ(fields().str3, "255");
    EXPECT_EQ(fields().chinu, 255);
    EXPECT_EQ(fields().chistart, 331);
    EXPECT_EQ(fields().ta_pr, fields().chiprob);
    EXPECT_NEAR(fields().chiprob, upper_gamma(127.5, 127.5), 2e-6);
}

TEST_F(PokerTest, HandCounts) {
    struct Case {
        std::vector<uint8_t> bytes;
        int m;
        const char* chi;  // str3
    } cases[] = {
        // m = 3, one byte 10110111: hands 101, 101 from the first 6 bits:
        // Chi = 8 * (2 * 2) / 2 - 2 = 14.
        {{0xB7}, 3, "14"},
        // m = 2 on zeros: every hand 0, Chi = 4F^2/F - F = 3F with F = 400 000
        // (counts above 46 340 give exact squares).
        {std::vector<uint8_t>(100000, 0x00), 2, "1200000"},
        // Each 2-bit value once: Chi = 0, probability 1.
        {{0x1B}, 2, "0"},
        // m = 5 on 3 bytes: no whole group; 4 hands from the first 20 bits.
        {{0xFF, 0xFF, 0xFF}, 5, "124"},
    };
    for (const Case& c : cases) {
        data(c.bytes);
        state().m = static_cast<int16_t>(c.m);
        Poker(1, name());
        EXPECT_STREQ(fields().str3, c.chi) << c.m;
    }
    EXPECT_EQ(fields().chinu, 31);
    data({0x1B});
    state().m = 2;
    Poker(1, name());
    EXPECT_EQ(fields().chiprob, 1);
}

TEST_F(PokerTest, RaisesTheRequestToOneByte) {
    data({0x00, 0x00});
    state().m = 8;
    state().N = 0;
    state().n = 0;
    Poker(1, name());
    EXPECT_EQ(state().n, 8);
    EXPECT_EQ(state().N, 1);
    EXPECT_STREQ(fields().str3, "255");
}

TEST_F(PokerTest, RefusesAHandSizeOutsideTwoToEight) {
    data({0x00, 0x00});
    state().m = 9;
    key_for_notice();
    testing::internal::CaptureStderr();
    Poker(1, name());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("2 to 8"), std::string::npos);
    EXPECT_EQ(state().returntomenu, 1);
    EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
}

TEST_F(PokerTest, IncludeOurNotesListsEveryCount) {
    data({0x1B});
    state().m = 2;
    state().INCLUDE_OUR_NOTES = 1;
    Poker(1, name());
    EXPECT_NE(report().find("\n\nFreq[0] = 1\nFreq[1] = 1\nFreq[2] = 1\nFreq[3] = 1\n\nChi"),
              std::string::npos);
}

}  // namespace

}  // namespace quarvel

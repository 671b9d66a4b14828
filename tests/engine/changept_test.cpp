// The Change Point test: the worked example, the constant stream and the
// probability of random data with its cut-off.
#include <gtest/gtest.h>

#include <numbers>

#include "engine_fixture.h"

namespace quarvel {

namespace {

using ChangeptTest = EngineTest;

TEST_F(ChangeptTest, ReportBlockOfHalfZerosHalfOnes) {
    // n = 16, n1 = 8: the largest departure 64 at t = 8 with no ones before
    // it; Num = 2 * 64^2 / (8 * 16 * 8) = 8, probability 2e^-8 - 2e^-32 (the
    // two-sided tail; the one-sided e^-8 would be half of it).
    data({0x00, 0xFF});
    Changept(0, name());
    EXPECT_EQ(report(), head("CHANGE POINT TEST", 17, 16) +
                            "\n\nTotal ones                          =          8"
                            "\nPosition of CHANGE in stream        =          8"
                            "\nNumber of ONES to Change point      =          0"
                            "\nProportion of ONES before CHANGE    =      0.000"
                            "\nProportion of ONES after CHANGE     =      1.000"
                            "\n\nSignificance Probability            =      0.001" +
                            closing());
    EXPECT_STREQ(fields().str3, "8");
    EXPECT_STREQ(fields().str4, "8");
    EXPECT_STREQ(fields().str5, "0");
    EXPECT_STREQ(fields().str7, "0.000671");
    EXPECT_STREQ(fields().str8, "0");
    EXPECT_STREQ(fields().str9, "1");
    EXPECT_NEAR(fields().ta_pr, 2 * std::exp(-8.0) - 2 * std::exp(-32.0), 1e-9);
}

TEST_F(ChangeptTest, ConstantStreamHasNoChangePoint) {
    struct Case {
        uint8_t byte;
        const char* proportion;
    } cases[] = {{0x00, "0"}, {0xFF, "1"}};
    for (const Case& c : cases) {
        data(std::vector<uint8_t>(50, c.byte));
        Changept(0, name());
        EXPECT_EQ(fields().ta_pr, 0);
        EXPECT_STREQ(fields().str7, "0");
        EXPECT_STREQ(fields().str4, "0");  // change position
        EXPECT_STREQ(fields().str5, "0");  // ones to the change
        EXPECT_STREQ(fields().str8, c.proportion);
        EXPECT_STREQ(fields().str9, c.proportion);
    }
}

TEST_F(ChangeptTest, ProbabilityOfRandomDataAndTheCutOff) {
    std::vector<uint8_t> bytes = random_bytes(20000, 31);  // U beyond 32 bits
    data(bytes);
    Changept(1, name());
    int64_t n = 160000, n1 = 0, t1 = 0, Max = 0;
    for (uint8_t b : bytes) n1 += std::popcount(b);
    for (int64_t t = 1; t <= n; ++t) {
        t1 += (bytes[(t - 1) / 8] >> (7 - (t - 1) % 8)) & 1;
        Max = std::max<int64_t>(Max, std::llabs(n * t1 - t * n1));
    }
    const double Num = 2.0 * Max * Max / (double(n1) * n * (n - n1));
    // The tail by its other series (Jacobi's transformation), x^2 = Num / 2:
    // 1 - sqrt(2 pi) / x sum_{k>=1} e^(-(2k-1)^2 pi^2 / (8 x^2)).
    const double pi = std::numbers::pi;
    double x = std::sqrt(Num / 2), sum = 0;
    for (int k = 1; k < 20; ++k)
        sum += std::exp(-(2 * k - 1) * (2 * k - 1) * pi * pi / (8 * x * x));
    EXPECT_NEAR(fields().ta_pr, 1 - std::sqrt(2 * pi) / x * sum, 1e-6);
    // Num >= 87.49 gives exactly 0.
    std::vector<uint8_t> halves(100, 0x00);
    std::fill(halves.begin() + 50, halves.end(), 0xFF);
    data(halves);
    Changept(1, name());
    EXPECT_EQ(fields().ta_pr, 0);
}

}  // namespace

}  // namespace quarvel

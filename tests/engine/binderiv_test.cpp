// The Binary Derivative test: its report block and its counts.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace quarvel {

namespace {

using BinderivTest = EngineTest;

TEST_F(BinderivTest, ReportBlockOfTheAlternatingStream) {
    // 0101...: proportion 0.5; the first derivative all ones (999 of them),
    // the second all zeros.
    data(std::vector<uint8_t>(125, 0x55));
    Binderiv(0, name());
    EXPECT_EQ(report(), head("BINARY DERIVATIVE TEST", 22, 1000) +
                            "\n\n                  Proportion       Tail Area"
                            "\n                   of ONES        Probability"
                            "\n\nString:             0.500            1.000"
                            "\nDerivative 1:       1.000            0.000"
                            "\nDerivative 2:       0.000            0.000" +
                            closing());
    EXPECT_STREQ(fields().str3, "0.5");
    EXPECT_STREQ(fields().str4, "1");
    EXPECT_STREQ(fields().str5, "1");
    EXPECT_STREQ(fields().str6, "0");
    EXPECT_STREQ(fields().str7, "0");
    EXPECT_STREQ(fields().str8, "0");
    EXPECT_STREQ(fields().str11, "999");
    EXPECT_EQ(fields().ta_pr, 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(state().mask[i], 128 >> i);
}

TEST_F(BinderivTest, OneByte) {
    // 10000000: one one in the stream, in 1000000 and in 100000.
    data({0x80});
    Binderiv(0, name());
    EXPECT_STREQ(fields().str3, "0.125");
    EXPECT_STREQ(fields().str5, "0.143");
    EXPECT_STREQ(fields().str7, "0.167");
    EXPECT_STREQ(fields().str11, "1");
}

TEST_F(BinderivTest, ProbabilitiesOfRandomData) {
    std::vector<uint8_t> bytes = random_bytes(3000, 21);
    data(bytes);
    Binderiv(1, name());
    int64_t ones = 0;
    int previous = -1;
    for (uint8_t b : bytes)
        for (int p = 7; p >= 0; --p) {
            int s = (b >> p) & 1;
            if (previous >= 0) ones += s ^ previous;
            previous = s;
        }
    const double n = 24000;
    double z = (ones / (n - 1) - 0.5) * std::sqrt(4 * (n - 1));
    EXPECT_NEAR(fields().ta_pr, std::min(1.0, 2 * upper_tail(z)), 2e-5);  // z in float
}

TEST_F(BinderivTest, ShortFileIsRefusedNotCounted) {
    data({0xFF, 0xFF});
    state().N = 4;  // the file was shortened after it was chosen
    state().n = 32;
    fields() = marked_fields();
    key_for_notice();
    Binderiv(0, name());
    EXPECT_EQ(state().returntomenu, 1);
    EXPECT_STREQ(fields().str11, "old");  // no proportion of 16 ones over n = 32
    EXPECT_TRUE(report().empty());
}

}  // namespace

}  // namespace quarvel

// The Frequency test: its report block and its tail probabilities.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace quarvel {

namespace {

using FrequencyTest = EngineTest;

// 8000 bits with 4100 ones: 512 bytes 0xFF, one 0x0F, 487 zeros.
std::vector<uint8_t> fixture_4100_ones() {
    std::vector<uint8_t> bytes(1000, 0x00);
    std::fill(bytes.begin(), bytes.begin() + 512, 0xFF);
    // 512 full bytes give 4096 ones; the four low bits set here bring the count to 4100 and leave
    // 3900 zeros.
    bytes[512] = 0x0F;
    return bytes;
}

TEST_F(FrequencyTest, ReportBlock) {
    data(fixture_4100_ones());
    Frequency(0, name());
    // z = (4100 - 3900) / sqrt(8000) = 2.236; two-sided tail 0.0253.
    EXPECT_EQ(report(), head("FREQUENCY TEST", 14, 8000) +
                            "\n\nNumber of zeros               =       3900"
                            "\nNumber of ones                =       4100"
                            "\nProportion of ones in stream  =      0.512"
                            "\n\nTail area probability         =      0.025" +
                            closing());
    // The fields hold the report's figures as text, but str6 carries three significant digits,
    // 0.0253, where the report line has 0.025.
    EXPECT_STREQ(fields().str1, "1000");
    EXPECT_STREQ(fields().str2, "8000");
    EXPECT_STREQ(fields().str3, "3900");
    EXPECT_STREQ(fields().str4, "4100");
    EXPECT_STREQ(fields().str5, "0.512");
    EXPECT_STREQ(fields().str6, "0.0253");
    // The count of ones less the count of zeros is 200; the upper tail is doubled because an
    // excess of either kind counts against the stream.
    EXPECT_NEAR(fields().ta_pr, 2 * upper_tail(200 / std::sqrt(8000.0)), 1e-6);
    EXPECT_STREQ(fields().timedate, "30/06/93");
}

TEST_F(FrequencyTest, TailProbabilities) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* str6;
        double ta_pr;
    } cases[] = {
        {std::vector<uint8_t>(10, 0x55), "1", 1},             // balanced: 2Q(0) is capped at 1
        {{0x00}, "0.00468", 2 * upper_tail(std::sqrt(8.0))},  // z = -2.828
        {std::vector<uint8_t>(3, 0x00), "0", 0},              // |z| = 4.9 >= 4.5: exactly 0
        {std::vector<uint8_t>(3, 0xFF), "0", 0},
    };
    for (const Case& c : cases) {
        data(c.bytes);
        Frequency(1, name());
        // A tail of exactly 0 stays the plain text "0" in this field; probability_text is what
        // turns such a field into "< 1e-37".
        EXPECT_STREQ(fields().str6, c.str6);
        // One zero byte gives z = (0 - 8) / sqrt(8) = -2.828, and three equal bytes give |z| = 24
        // / sqrt(24) = 4.9, whichever bit they repeat.
        EXPECT_NEAR(fields().ta_pr, c.ta_pr, 1e-6);
    }
}

TEST_F(FrequencyTest, FirstBitIsTheMostSignificant) {
    // The byte 0x80 gives the bits 1, 0, 0, 0, 0, 0, 0, 0.
    data({0x80, 0x00});
    Frequency(0, name());
    // Two bytes are 16 bits with a single one among them, so the counts must add up to 16.
    EXPECT_STREQ(fields().str4, "1");
    EXPECT_STREQ(fields().str3, "15");
}

}  // namespace

}  // namespace quarvel

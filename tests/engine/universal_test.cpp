// The Universal test: its report block, the statistic in double precision
// and the file length it is sized by.
#include <gtest/gtest.h>

#include "engine/universal_spread.h"
#include "engine_fixture.h"

namespace quarvel {

namespace {

using UniversalTest = EngineTest;

struct Expected {
    int64_t Q, K;
    double test, z, probability;
};

// Maurer's statistic, standardised by its exact spread, computed bit by bit
// over the whole file.
Expected maurer(const std::vector<uint8_t>& s, int L) {
    Expected e;
    e.Q = 10 * (int64_t{1} << L);
    e.K = 8 * static_cast<int64_t>(s.size()) / L - e.Q;
    std::vector<int64_t> TAB(1 << L, 0);
    double Sum = 0;
    for (int64_t block = 0; block < e.Q + e.K; ++block) {
        int v = 0;
        for (int i = 0; i < L; ++i) {
            int64_t t = block * L + i;
            v = 2 * v + ((s[t / 8] >> (7 - t % 8)) & 1);
        }
        if (block >= e.Q) Sum += std::log2(static_cast<double>(block - TAB[v]));
        TAB[v] = block;
    }
    const double expected[] = {0,         0,         0,         2.4016068, 3.3112247,
                               4.2534266, 5.2177052, 6.1962504, 7.1836658};
    const double variance[] = {0, 0, 0, 1.90133, 2.35774, 2.70455, 2.95403, 3.12539, 3.23866};
    e.test = Sum / e.K;
    e.z = (e.test - expected[L]) / std::sqrt(universal_variance_factor(L, e.K) * variance[L] / e.K);
    e.probability = std::min(1.0, 2 * upper_tail(e.z));
    return e;
}

TEST_F(UniversalTest, ReportBlockOnTheSmallestFile) {
    // L = 3 on 3030 bytes: Q = 80, K = 8000, n = 24 240.
    std::vector<uint8_t> bytes = random_bytes(3030, 71);
    data(bytes);
    state().blocksize = 3;
    universal(0, name());
    Expected e = maurer(bytes, 3);
    EXPECT_EQ(report(), head("UNIVERSAL TEST", 14, 24240) +
                            "\n\nBlock Length               =          3"
                            "\nInitialization Blocks      =         80"
                            "\nTesting Blocks             =       8000" +
                            fmt("\nUniversal Test Statistic   = %10.3f", e.test) +
                            fmt("\n\nTail area probability      = %10.3f", e.probability) +
                            closing());
    EXPECT_EQ(state().n, 24240);
    EXPECT_STREQ(fields().str2, "24240");
    EXPECT_STREQ(fields().str3, "3");
    EXPECT_STREQ(fields().str4, "80");
    EXPECT_STREQ(fields().str5, "8000");
    EXPECT_NEAR(std::stod(fields().str6), e.test, 1e-3);
    EXPECT_NEAR(std::stod(fields().str7), e.z, 1e-2);  // signed
    EXPECT_NEAR(fields().ta_pr, e.probability, 5e-5);
    EXPECT_FLOAT_EQ(fields().muspecific, 2.4016068f);
    // The picture's spread is the probability's.
    EXPECT_NEAR(fields().omegaspecific, (e.test - 2.4016068) / e.z, 1e-6);
}

TEST_F(UniversalTest, SumInDoublePrecision) {
    // 262 144 bytes with L = 3: in single precision the sum of 699 000
    // logarithms loses its low bits and moves the probability far.
    std::vector<uint8_t> bytes = random_bytes(262144, 72);
    data(bytes);
    state().blocksize = 3;
    universal(1, name());
    Expected e = maurer(bytes, 3);
    EXPECT_NEAR(fields().ta_pr, e.probability, 1e-4);
    // The last chunk is short: K = 698 970 is not a multiple of Q = 80.
    EXPECT_EQ(e.K % e.Q, 10);
}

TEST_F(UniversalTest, RepeatedByteAndLongerBlocks) {
    data(std::vector<uint8_t>(258560, 0x3C));
    state().blocksize = 8;
    universal(0, name());
    EXPECT_STREQ(fields().str6, "0");  // every distance is 1
    EXPECT_EQ(fields().ta_pr, 0);
    std::vector<uint8_t> bytes = random_bytes(48480, 73);
    data(bytes);
    state().blocksize = 6;
    universal(1, name());
    EXPECT_NEAR(fields().ta_pr, maurer(bytes, 6).probability, 5e-5);
}

TEST_F(UniversalTest, SizedByTheFileItReads) {
    std::vector<uint8_t> bytes = random_bytes(4000, 74);
    data(bytes);
    state().filesize = 1000000;  // left from another file, as in the fast track
    state().blocksize = 3;
    universal(1, name());
    EXPECT_EQ(state().returntomenu, 0);
    EXPECT_EQ(state().n, 3 * (8 * 4000 / 3));
    EXPECT_NEAR(fields().ta_pr, maurer(bytes, 3).probability, 5e-5);
}

TEST_F(UniversalTest, RefusesAFileTooSmallForTheBlockLength) {
    data(random_bytes(3029, 75));
    state().blocksize = 10;
    key_for_notice();
    testing::internal::CaptureStderr();
    universal(1, name());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("1292800 bytes"), std::string::npos);
    EXPECT_EQ(state().returntomenu, 1);
    EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
}

}  // namespace

}  // namespace quarvel

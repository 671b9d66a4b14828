// The tests' statistics from their counts, on small cases worked by hand.
#include "engine/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "engine/run_counts.h"

namespace quarvel {

namespace {

// 2 P(Z > |x|).
double two_sided(double x) {
    return std::erfc(std::fabs(x) / std::sqrt(2.0));
}

TEST(Statistics, Frequency) {
    struct Case {
        int64_t ones;
        int32_t n;
        int32_t zeros;
        float proportion;
        double z;
        double probability;
    } cases[] = {
        {4100, 8000, 3900, 0.5125f, 200 / std::sqrt(8000.0), two_sided(200 / std::sqrt(8000.0))},
        {40, 80, 40, 0.5f, 0, 1},  // 2 Q(0) is capped at 1
        {0, 8, 8, 0, -std::sqrt(8.0), two_sided(std::sqrt(8.0))},
        {0, 24, 24, 0, -std::sqrt(24.0), 0},  // |z| >= 4.5: exactly 0
        {24, 24, 0, 1, std::sqrt(24.0), 0},
    };
    for (const Case& c : cases) {
        const FrequencyStatistics s = frequency_statistics(c.ones, c.n);
        EXPECT_EQ(s.ones, c.ones);
        EXPECT_EQ(s.zeros, c.zeros);
        EXPECT_EQ(s.proportion, c.proportion);
        EXPECT_NEAR(s.z, c.z, 1e-5) << c.ones << " of " << c.n;
        EXPECT_NEAR(s.probability, c.probability, 1e-6) << c.ones << " of " << c.n;
    }
}

TEST(Statistics, BinaryDerivative) {
    // 0101...: half ones, a first derivative of ones, a second of zeros.
    BinaryDerivativeStatistics s = binary_derivative_statistics({40, 79, 0}, 80);
    EXPECT_EQ(s.proportion[0], 0.5f);
    EXPECT_EQ(s.proportion[1], 1.0f);
    EXPECT_EQ(s.proportion[2], 0.0f);
    EXPECT_NEAR(s.z[0], 0, 1e-6);
    EXPECT_NEAR(s.z[1], std::sqrt(79.0), 1e-5);
    EXPECT_NEAR(s.z[2], -std::sqrt(78.0), 1e-5);
    EXPECT_EQ(s.probability[0], 1.0f);
    EXPECT_EQ(s.probability[1], 0.0f);
    EXPECT_EQ(s.probability[2], 0.0f);

    // Each derivative is tested on one bit fewer than the one before.
    const int64_t ones[3] = {4100, 3900, 4049};
    s = binary_derivative_statistics(ones, 8000);
    const double z[3] = {200 / std::sqrt(8000.0), -199 / std::sqrt(7999.0),
                         100 / std::sqrt(7998.0)};
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(s.ones[d], ones[d]);
        EXPECT_NEAR(s.z[d], z[d], 1e-4) << d;
        EXPECT_NEAR(s.probability[d], two_sided(z[d]), 1e-5) << d;
    }
}

TEST(Statistics, ChangePoint) {
    // Eight zeros, then eight ones: the departure |16 t1 - 8 t| peaks at 64
    // after the eighth bit, so Num = 2 * 64^2 / (8 * 16 * 8) = 8.
    ChangePointStatistics s = change_point_statistics({64, 8, 0}, 8, 16);
    EXPECT_EQ(s.total_ones, 8);
    EXPECT_EQ(s.change, 8);
    EXPECT_EQ(s.ones_to_change, 0);
    EXPECT_FLOAT_EQ(s.exponent, 8);
    EXPECT_NEAR(s.probability, 2 * (std::exp(-8.0) - std::exp(-32.0)), 1e-9);
    EXPECT_EQ(s.before, 0.0f);
    EXPECT_EQ(s.after, 1.0f);

    // A constant stream has no change point.
    for (int64_t n1 : {0, 80}) {
        s = change_point_statistics({0, 0, 0}, n1, 80);
        EXPECT_EQ(s.change, 0);
        EXPECT_EQ(s.exponent, 0.0f);
        EXPECT_EQ(s.probability, 0.0f);
        EXPECT_EQ(s.before, static_cast<float>(n1) / 80);
        EXPECT_EQ(s.after, s.before);
    }
}

TEST(Statistics, Poker) {
    struct Case {
        int m;
        std::vector<int64_t> counts;
        int64_t hands;
        float chi_square;
    } cases[] = {
        {2, {1, 1, 1, 1}, 4, 0},
        {2, {4, 0, 0, 0}, 4, 12},              // 4 * 16 / 4 - 4
        {3, {2, 0, 0, 0, 0, 0, 0, 6}, 8, 32},  // 8 * 40 / 8 - 8
        {8, std::vector<int64_t>(256, 10), 2560, 0},
    };
    for (const Case& c : cases) {
        std::array<int64_t, 256> counts{};
        std::copy(c.counts.begin(), c.counts.end(), counts.begin());
        const PokerStatistics s = poker_statistics(counts, c.m);
        EXPECT_EQ(s.categories, 1 << c.m);
        EXPECT_EQ(s.hands, c.hands);
        EXPECT_EQ(s.chi_square, c.chi_square) << c.m;
        EXPECT_EQ(s.degrees, static_cast<float>((1 << c.m) - 1));
        EXPECT_EQ(s.counts, counts);
    }
}

TEST(Statistics, RunsCategories) {
    // The top category is the first length whose expected count, (n - L + 3)
    // / 2^(L+2), is below 5; it takes (n - L + 2) / 2^(L+1), the longer runs too.
    struct Case {
        int32_t n;
        int16_t top;
        float below_top, at_top;
    } cases[] = {
        {48, 2, 6.25f, 6.0f},  // the smallest stream the test takes
        {8000, 9, 7995.0f / 1024, 7993.0f / 1024},
        {80000000, 20, (80000000 - 19 + 3) / 2097152.0f, (80000000 - 20 + 2) / 2097152.0f},
    };
    for (const Case& c : cases) {
        const RunsCategories r = runs_categories(c.n);
        EXPECT_EQ(r.top, c.top) << c.n;
        EXPECT_EQ(r.expected[c.top - 1], c.below_top) << c.n;
        EXPECT_EQ(r.expected[c.top], c.at_top) << c.n;
    }
}

TEST(Statistics, Runs) {
    // 48 bits: categories 1 (expected 6.25) and 2 or more (expected 6).
    const float expected[] = {6.25f, 6.0f};
    struct Case {
        const char* stream;
        int64_t runs;
        int first_bit;
        std::array<std::array<int64_t, 21>, 2> by_length;
        int64_t of_zeros, of_ones;
        float chi_square;
    } cases[] = {
        // 48 zeros: one run of zeros in the top category.
        {"constant", 1, 0, {{{0, 0, 1}, {}}}, 1, 0, 6.25f + 25.0f / 6 + 6.25f + 6},
        // 1010...: 24 runs of one bit of each value, ones first.
        {"alternating", 48, 1, {{{0, 24}, {0, 24}}}, 24, 24, 2 * (17.75f * 17.75f / 6.25f + 6)},
        // 45 runs from a one: 23 of ones (one of three bits), 22 of zeros (one of two).
        {"odd",
         45,
         1,
         {{{0, 21, 1}, {0, 22, 1}}},
         22,
         23,
         (21 - 6.25f) * (21 - 6.25f) / 6.25f + 25.0f / 6 + (22 - 6.25f) * (22 - 6.25f) / 6.25f +
             25.0f / 6},
    };
    for (const Case& c : cases) {
        const RunsStatistics s = runs_statistics(48, c.runs, c.first_bit, c.by_length);
        EXPECT_EQ(s.categories.top, 2) << c.stream;
        EXPECT_EQ(s.degrees, 2) << c.stream;
        EXPECT_EQ(s.runs, c.runs) << c.stream;
        EXPECT_EQ(s.runs_of[0], c.of_zeros) << c.stream;
        EXPECT_EQ(s.runs_of[1], c.of_ones) << c.stream;
        EXPECT_FLOAT_EQ(s.chi_square, c.chi_square) << c.stream;
        EXPECT_EQ(s.probability, static_cast<float>(runs_probability(48, expected, s.chi_square)))
            << c.stream;
        EXPECT_GE(s.probability, 0) << c.stream;
        EXPECT_LE(s.probability, 1) << c.stream;
    }
}

TEST(Statistics, SequenceComplexity) {
    // Phrase starts 1, 2, 4, 7, 10, 14, ...
    struct Case {
        int32_t n;
        int32_t expected;
        float threshold;
    } cases[] = {
        {2, 2, 2},
        {3, 2, 3 / std::log2(3.0f)},
        {6, 3, 6 / std::log2(6.0f)},
        {7, 4, 7 / std::log2(7.0f)},
        {8, 4, 8.0f / 3},
        {10, 5, 10 / std::log2(10.0f)},
        {1024, 120, 102.4f},
    };
    for (const Case& c : cases) {
        const SequenceComplexityStatistics s = sequence_complexity_statistics(17, c.n);
        EXPECT_EQ(s.count, 17);
        EXPECT_EQ(s.expected, c.expected) << c.n;
        EXPECT_FLOAT_EQ(s.threshold, c.threshold) << c.n;
    }
    EXPECT_EQ(expected_sequence_complexity(1), 1);
}

TEST(Statistics, UniversalInitializationBlocks) {
    EXPECT_EQ(universal_initialization_blocks(3), 80);
    EXPECT_EQ(universal_initialization_blocks(10), 10240);
    EXPECT_EQ(universal_initialization_blocks(-1), 10);
    EXPECT_EQ(universal_initialization_blocks(20), 655360);
}

TEST(Statistics, Universal) {
    // K need not be a multiple of Q: 1000 testing blocks after 80 (L = 3),
    // 70001 after 2560 (L = 8).
    struct Case {
        int L;
        int64_t K;
        float expected;
    } cases[] = {{3, 1000, 2.4016068f}, {8, 70001, 7.1836658f}};
    for (const Case& c : cases) {
        // A sum at the expected value: z = 0, probability 1.
        UniversalStatistics s =
            universal_statistics(c.L, c.K, c.K * static_cast<double>(c.expected));
        EXPECT_EQ(s.initialization_blocks, universal_initialization_blocks(c.L));
        EXPECT_EQ(s.testing_blocks, c.K);
        EXPECT_EQ(s.bits, c.L * (s.initialization_blocks + c.K));
        EXPECT_EQ(s.expected, c.expected);
        EXPECT_NEAR(s.statistic, c.expected, 1e-6);
        EXPECT_NEAR(s.z, 0, 1e-3);
        EXPECT_EQ(s.probability, 1.0f);
        ASSERT_GT(s.spread, 0);

        // Two spreads below: z = -2, probability 2 Q(2); the spread does not
        // depend on the sum.
        const float spread = s.spread;
        s = universal_statistics(c.L, c.K, c.K * (c.expected - 2.0 * spread));
        EXPECT_EQ(s.spread, spread);
        EXPECT_NEAR(s.z, -2, 1e-3) << c.L;
        EXPECT_NEAR(s.probability, two_sided(2), 1e-4) << c.L;
    }
}

TEST(Statistics, LinearComplexity) {
    // The zero stream of 96 bits: L = 0, no jumps.
    LinearComplexityResult zero{0, 0, {}};
    LinearComplexityStatistics s = linear_complexity_statistics(zero, 96, 96);
    EXPECT_NEAR(s.complexity_z, 48 * std::sqrt(81.0 / 86.0),
                1e-4);  // |z| though normal returns early
    EXPECT_EQ(s.complexity_probability, 0);
    EXPECT_FALSE(s.heights_tested);
    EXPECT_EQ(s.mu, 24);
    EXPECT_NEAR(s.jumps_z, -24 / std::sqrt(12.0), 1e-5);
    EXPECT_DOUBLE_EQ(s.jumps_probability, 3 * std::ldexp(1.0, -96));
    // 2 000 jumps in 8 000 bits halving by height: Count = 9 (2000 / 2^9 < 5),
    // heights 9 and up merged at 9 against 2000 / 2^8.
    LinearComplexityResult half{4001, 2000, {}};
    for (int h = 1; h <= 8; ++h) half.heights[h] = 2000 >> h;
    half.heights[9] = 4;
    half.heights[12] = 3;
    s = linear_complexity_statistics(half, 8000, 8000);
    EXPECT_TRUE(s.heights_tested);
    EXPECT_EQ(s.categories, 9);
    EXPECT_EQ(s.degrees, 8);
    EXPECT_EQ(s.merged[9], 7);
    double chi = 0;
    for (int h = 1; h <= 8; ++h) {
        const double e = 2000 * std::ldexp(1.0, -h), o = 2000 >> h;
        chi += (o - e) * (o - e) / e;
    }
    chi += (7 - 2000 / 256.0) * (7 - 2000 / 256.0) / (2000 / 256.0);
    EXPECT_NEAR(s.chi, chi, 1e-4);
    // L = n/2 + 1 is above n / 2: the lower tail is above one half.
    EXPECT_NEAR(s.complexity_probability,
                1 - 0.5 * std::erfc(std::sqrt(81.0 / 86.0) / std::sqrt(2.0)), 1e-4);
    EXPECT_EQ(s.jumps_z, 0);
    EXPECT_NEAR(s.jumps_probability, std::erfc((1.0 / 6) / std::sqrt(2 * (1000 - 17.0 / 36))),
                1e-6);
}

}  // namespace

}  // namespace quarvel

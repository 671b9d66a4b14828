// Each test's statistics from its kernel's counts and its parameters: every
// number its report, result fields and outcome show, computed with the tests'
// own single-precision variables. Pure functions; the chi-square probability
// of the Poker test stays with the chi-square fields (engine/chi_square.h).
#pragma once

#include <array>
#include <cstdint>

#include "engine/kernels/change_point.h"
#include "engine/kernels/linear_complexity.h"

namespace quarvel {

// Frequency: the `ones` among the first n bits.
struct FrequencyStatistics {
    int32_t zeros;      // `n0`
    int64_t ones;       // `n1`
    float proportion;   // `ProportionOfOnes`
    float z;            // signed standardised value
    float probability;  // `TailEndProbability`, two-sided, at most 1
};
FrequencyStatistics frequency_statistics(int64_t ones, int32_t n);

// Binary Derivative: the ones of the stream (d = 0) and of its first two
// derivatives among n bits (n - d bits for derivative d).
struct BinaryDerivativeStatistics {
    int64_t ones[3];
    float proportion[3];   // `pp`
    float z[3];            // signed standardised values
    float probability[3];  // `Pz`, two-sided, at most 1
};
BinaryDerivativeStatistics binary_derivative_statistics(const int64_t (&ones)[3], int32_t n);

// Change Point: `n1` ones in n bits and the scan's largest departure.
struct ChangePointStatistics {
    int64_t total_ones;      // `n1`
    int64_t change;          // `Change`, the position of the change (0: none)
    int64_t ones_to_change;  // `Ones`, the ones up to it
    float exponent;          // `Num` = 2 Max^2 / (n1 n (n - n1)); 0 for a constant stream
    float probability;       // `Prob`
    float before;            // `pl`, the proportion of ones before the change
    float after;             // `pr`, after it
};
ChangePointStatistics change_point_statistics(const ChangePointResult& scan, int64_t n1, int32_t n);

// Poker: the counts of the 2^m values of hands of m bits (2..8).
struct PokerStatistics {
    std::array<int64_t, 256> counts;  // `Freq`
    int32_t categories;               // 2^m
    int64_t hands;                    // the sum of the counts
    float chi_square;                 // `Chi`
    float degrees;                    // 2^m - 1
};
PokerStatistics poker_statistics(const std::array<int64_t, 256>& counts, int m);

// Runs: the categories of run lengths that n bits are tested on.
struct RunsCategories {
    int16_t top;         // `Top`: lengths of top or more share the last category
    float expected[21];  // `Ex_L`[L], L = 1 .. top: expected runs of one bit value
};
RunsCategories runs_categories(int32_t n);

// Runs: the tally of `runs` runs in n bits whose first bit is `first_bit`,
// `by_length`[b][L] the runs of value b and length L (top: L or more).
struct RunsStatistics {
    RunsCategories categories;
    int64_t runs;        // `Runs`
    int64_t runs_of[2];  // `Run`[b]: runs of zeros and of ones
    float chi_square;    // `Chi_Square`
    int16_t degrees;     // `Degs_Fr` = 2 (top - 1), for the chi-square curve
    float probability;   // the exact null probability of chi_square
};
RunsStatistics runs_statistics(int32_t n, int64_t runs, int first_bit,
                               const std::array<std::array<int64_t, 21>, 2>& by_length);

// Sequence Complexity: the threshold n / log2 n (`Sig_No`), and the expected
// phrase count for n bits (`avglc`), from phrase starts 1 = p_1 < p_2 < ... <= n
// with p_(t+1) = p_t + floor(log2 p_t) + 1.
float sequence_complexity_threshold(int32_t n);
int32_t expected_sequence_complexity(int32_t n);
struct SequenceComplexityStatistics {
    int32_t count;     // the phrase count
    float threshold;   // `Sig_No`
    int32_t expected;  // `avglc`
};
SequenceComplexityStatistics sequence_complexity_statistics(int32_t count, int32_t n);

// Linear Complexity: the profile of `bits` bits (`NSS`) tested as n bits.
struct LinearComplexityStatistics {
    int32_t complexity;              // `ir`, L_n
    float complexity_z;              // |z| of (L_n - n / 2) / sqrt(86 / 81)
    float complexity_probability;    // the lower tail P(Z <= z)
    int32_t jumps;                   // `F`
    bool heights_tested;             // `Fgt9`: more than 9 jumps
    std::array<int32_t, 21> merged;  // `Freq`, heights from `Count` on merged there
    int32_t categories;              // `Count`, with more than 9 jumps
    float chi;                       // `Chi` of the heights against 2^-h
    int32_t degrees;                 // `DegF` = Count - 1
    double mu, sigma;                // `mu` = NSS / 4 and sqrt(NSS / 8), in whole bits
    float jumps_z;                   // signed (F - mu) / sigma
    float jumps_probability;         // two-sided, from the exact law of F
};
LinearComplexityStatistics linear_complexity_statistics(const LinearComplexityResult& profile,
                                                        int32_t n, int32_t bits);

// Universal: Q = 10 * 2^L initialization blocks of L bits (L clamped to 0..16).
int32_t universal_initialization_blocks(int L);
// Universal: `sum` of the log2 distances of K testing blocks of L bits (3..10),
// after Q = universal_initialization_blocks(L) initialization blocks.
struct UniversalStatistics {
    int32_t initialization_blocks;  // Q
    int64_t testing_blocks;         // K
    int32_t bits;                   // L (Q + K)
    float statistic;                // `Test` = sum / K
    float expected;                 // `muspecific`, E log2 A for L
    float spread;                   // `omegaspecific`, the standard deviation of Test
    float z;                        // signed standardised value
    float probability;              // `TEProb`, two-sided, at most 1
};
UniversalStatistics universal_statistics(int L, int64_t K, double sum);

}  // namespace quarvel

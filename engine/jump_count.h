// The number of jumps of the linear complexity profile of a random stream:
// its exact distribution for short streams, its exact mean and variance for
// any length, and the two-sided probability of an observed count.
#pragma once

#include <cstdint>
#include <vector>

namespace quarvel {

// P(F = f), f = 0 ... n / 2, for the jumps of L_2 ... L_n counted as the
// test counts them (a rise of L after the second bit or later).
std::vector<double> jump_count_distribution(int64_t n);

struct JumpCountMoments {
    double mean, variance;
};
// The mean and variance of F for n bits: exact to 1e-9 from 40 bits on.
JumpCountMoments jump_count_moments(int64_t n);

// The two-sided probability of F jumps in n bits: twice the smaller of
// P(F < f) + P(F = f) / 2 and P(F > f) + P(F = f) / 2 (at most 1), from the
// exact distribution up to kExactJumpCountBits bits, beyond that from the
// normal law with the exact mean and variance.
double jump_count_probability(int64_t n, int64_t F);

constexpr int64_t kExactJumpCountBits = 2048;

}  // namespace quarvel

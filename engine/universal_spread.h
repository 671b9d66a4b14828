// The spread of the Universal test's statistic for a random stream: the exact
// mean and variance of the mean of K successive log2 distances of i.i.d.
// uniform L-bit blocks, covariances between the blocks included.
#pragma once

#include <cstdint>

namespace quarvel {

// Moments of one log2 distance, and the sums of its covariances with the
// distances of later blocks: c_k = Cov(log2 A_n, log2 A_(n+k)).
struct UniversalMoments {
    double mean;       // E log2 A
    double variance;   // Var log2 A
    double sum_cov;    // sum over k >= 1 of c_k
    double sum_k_cov;  // sum over k >= 1 of k c_k
};

// The moments for block length L (1 ... 16).
UniversalMoments universal_moments(int L);

// c(L, K) = K Var(Test) / Var(log2 A) for the statistic Test, the mean of K
// distances of block length L, so that its standard deviation is
// sqrt(c(L, K) Var(log2 A) / K); K >= 64 * 2^L, which every file the test
// takes meets.
double universal_variance_factor(int L, int64_t K);

}  // namespace quarvel

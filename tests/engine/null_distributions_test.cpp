// The null distributions behind three probabilities: the covariance of run
// counts and the Pearson statistic over them, the tail of weighted
// chi-square sums, the number of jumps of a random profile, and the spread of
// the Universal statistic.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/jump_count.h"
#include "engine/kernels/linear_complexity.h"
#include "engine/kernels/run_lengths.h"
#include "engine/quadratic_form.h"
#include "engine/run_counts.h"
#include "engine/universal_spread.h"

namespace quarvel {

namespace {

TEST(RunCounts, CovarianceIsThatOfEveryStream) {
    // All 2^n streams: the counts by value and length, top lengths merged.
    for (const auto& [n, top] : {std::pair{12, 2}, std::pair{14, 3}, std::pair{13, 5}}) {
        const int cells = 2 * top;
        std::vector<double> sum(cells), product(cells * cells);
        for (int x = 0; x < (1 << n); ++x) {
            std::vector<int> count(cells);
            int length = 1;
            for (int i = 1; i <= n; ++i) {
                const int bit = (x >> (n - i)) & 1;
                if (i < n && ((x >> (n - i - 1)) & 1) == bit) {
                    ++length;
                } else {
                    ++count[bit * top + std::min(length, top) - 1];
                    length = 1;
                }
            }
            for (int c = 0; c < cells; ++c) {
                sum[c] += count[c];
                for (int d = 0; d < cells; ++d) product[c * cells + d] += count[c] * count[d];
            }
        }
        const double streams = std::ldexp(1.0, n);
        const std::vector<double> cov = run_count_covariance(n, top);
        for (int c = 0; c < cells; ++c)
            for (int d = 0; d < cells; ++d)
                EXPECT_NEAR(cov[c * cells + d],
                            product[c * cells + d] / streams - sum[c] * sum[d] / streams / streams,
                            1e-12)
                    << "n " << n << " top " << top << " cells " << c << ", " << d;
    }
}

TEST(RunCounts, LongStreamsGrowByTheSameCovarianceEachBit) {
    for (const auto& [n, top] : {std::pair{40, 2}, std::pair{140, 11}, std::pair{131, 20}}) {
        const std::vector<double> fast = run_count_covariance(n, top);
        const std::vector<double> slow = run_count_covariance_by_events(n, top);
        for (std::size_t i = 0; i < fast.size(); ++i)
            EXPECT_NEAR(fast[i], slow[i], 1e-9 * std::max(1.0, std::fabs(slow[i])))
                << n << " " << i;
    }
}

TEST(WeightedChiSquare, EqualWeightsGiveTheChiSquareTail) {
    // The tail of chi-square(k) in closed form, through the body (Imhof) and
    // the far tail (saddle point).
    const auto exact = [](int k, double x) {
        double tail, term;
        if (k % 2 == 0) {
            tail = 0, term = 1;
            for (int i = 0; i < k / 2; ++i) {
                if (i > 0) term *= x / 2 / i;
                tail += term;
            }
            return std::exp(-x / 2) * tail;
        }
        tail = std::erfc(std::sqrt(x / 2));
        term = std::sqrt(2 * x / M_PI) * std::exp(-x / 2);
        for (int i = 1; i <= (k - 1) / 2; ++i) {
            tail += term;
            term *= x / (2 * i + 1);
        }
        return tail;
    };
    for (int k : {1, 2, 3, 4, 10, 37})
        for (double x : {0.01, 0.5, 1.0, 5.0, 20.0, 60.0, 150.0}) {
            const double want = exact(k, x);
            const double got = weighted_chi_square_tail(std::vector<double>(k, 1.0), x);
            EXPECT_NEAR(got, want, want < 1e-9 ? 0.12 * want : 1e-5 * want) << k << " " << x;
        }
    EXPECT_EQ(weighted_chi_square_tail(std::vector<double>{0.5, 2}, 0), 1);
}

TEST(WeightedChiSquare, TwoWeightsAgainstTheirConvolution) {
    // 0.2 X^2 + 1.5 Y^2: P(> x) = int P(0.2 X^2 > x - 1.5 y) dF(y), by
    // quadrature over Y's half-normal density.
    const double x = 4;
    double want = 0;
    const int steps = 200000;
    for (int i = 0; i < steps; ++i) {
        const double y = (i + 0.5) * 8.0 / steps, rest = x - 1.5 * y * y;
        const double inner = rest <= 0 ? 1 : std::erfc(std::sqrt(rest / 0.2 / 2));
        want += inner * 2 * std::exp(-y * y / 2) / std::sqrt(2 * M_PI) * 8.0 / steps;
    }
    EXPECT_NEAR(weighted_chi_square_tail(std::vector<double>{0.2, 1.5}, x), want, 1e-7);
}

TEST(RunsProbability, MeanOfTheStatisticAndItsLowProbabilities) {
    // 24 800 random bits: Top = 11. The statistic's mean is the trace, 20.5,
    // not the 20 degrees of freedom, and its probabilities are uniform.
    const int64_t n = 24800;
    std::vector<float> expected;
    for (int L = 1, k = 2;; ++L, k *= 2) {
        const float e = static_cast<float>(n - L + 3) / (4 * k);
        if (e < 5) {
            expected.push_back(static_cast<float>(n - L + 2) / (2 * k));
            break;
        }
        expected.push_back(e);
    }
    ASSERT_EQ(expected.size(), 11u);
    std::mt19937_64 rng(5);
    const int streams = 4000;
    double mean = 0;
    int below = 0;
    std::vector<uint8_t> bytes(n / 8);
    for (int s = 0; s < streams; ++s) {
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
        RunTally tally(11);
        tally.add(bytes.data(), bytes.size());
        tally.finish();
        double chi = 0;
        for (int b = 0; b < 2; ++b)
            for (int L = 1; L <= 11; ++L) {
                const double d = tally.by_length()[b][L] - expected[L - 1];
                chi += d * d / expected[L - 1];
            }
        mean += chi / streams;
        below += runs_probability(n, expected, chi) < 0.05;
    }
    EXPECT_NEAR(mean, 20.5, 0.35);  // standard error 0.1
    EXPECT_NEAR(below / double(streams), 0.05, 0.011);
}

TEST(JumpCount, DistributionIsThatOfEveryStream) {
    // All 2^16 streams of 16 bits, counted by the profiler.
    std::vector<int> count(9);
    for (uint32_t x = 0; x < (1u << 16); ++x) {
        const uint8_t bytes[2] = {static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x)};
        LinearComplexityProfiler profiler(bytes, 16);
        profiler.advance_to(16);
        ++count[profiler.result().jumps];
    }
    const std::vector<double> p = jump_count_distribution(16);
    for (std::size_t f = 0; f < count.size(); ++f)
        EXPECT_EQ(f < p.size() ? p[f] * 65536 : 0, count[f]) << f;
}

TEST(JumpCount, MomentsAndTheTwoSidedProbability) {
    for (int64_t n : {40, 41, 96, 1000, 2047, 2048}) {
        const std::vector<double> p = jump_count_distribution(n);
        double mean = 0, square = 0;
        for (std::size_t f = 0; f < p.size(); ++f) {
            mean += p[f] * f;
            square += p[f] * f * f;
        }
        const JumpCountMoments m = jump_count_moments(n);
        EXPECT_NEAR(m.mean, mean, 1e-8) << n;
        EXPECT_NEAR(m.variance, square - mean * mean, 1e-7) << n;
    }
    // At the fast track's 1000 bits, a random stream's probability falls
    // below 0.05 and 0.01 about as often as it should.
    const std::vector<double> p = jump_count_distribution(1000);
    double below5 = 0, below1 = 0;
    for (std::size_t f = 0; f < p.size(); ++f) {
        const double pr = jump_count_probability(1000, static_cast<int64_t>(f));
        below5 += pr < 0.05 ? p[f] : 0;
        below1 += pr < 0.01 ? p[f] : 0;
    }
    EXPECT_NEAR(below5, 0.05, 0.0025);
    EXPECT_NEAR(below1, 0.01, 0.001);
    // No jumps in 96 bits: only L_1 rose (or none did), 3 * 2^-96.
    EXPECT_DOUBLE_EQ(jump_count_probability(96, 0), 3 * std::ldexp(1.0, -96));
    // Beyond the exact law, the normal one with the exact moments.
    const JumpCountMoments m = jump_count_moments(8000);
    EXPECT_NEAR(jump_count_probability(8000, 1950),
                std::erfc((m.mean - 1950) / std::sqrt(2 * m.variance)), 1e-12);
}

TEST(UniversalSpread, MatchesSimulatedStatistics) {
    // The mean of 4096 log2 distances of 3-bit blocks after 80, simulated.
    const int L = 3;
    const int64_t Q = 80, K = 4096;
    std::mt19937_64 rng(9);
    const int files = 20000;
    double sum = 0, square = 0;
    for (int f = 0; f < files; ++f) {
        std::vector<int64_t> last(8, 0);
        double total = 0;
        for (int64_t b = 0; b < Q + K; ++b) {
            const int v = static_cast<int>(rng() & 7);
            if (b >= Q) total += std::log2(static_cast<double>(b - last[v]));
            last[v] = b;
        }
        sum += total / K;
        square += (total / K) * (total / K);
    }
    const double mean = sum / files, variance = square / files - mean * mean;
    const UniversalMoments m = universal_moments(L);
    EXPECT_NEAR(mean, m.mean, 4 * std::sqrt(variance / files));
    // Standard error of the ratio 0.5 %; the former correction was 20 % off.
    EXPECT_NEAR(std::sqrt(variance / (universal_variance_factor(L, K) * m.variance / K)), 1, 0.02);
    EXPECT_NEAR(m.variance, 1.90133, 1e-5);
}

}  // namespace

}  // namespace quarvel

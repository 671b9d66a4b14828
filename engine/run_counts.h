// The runs of a random stream counted by bit value and length: the exact
// covariance of the counts and the null distribution of the Pearson statistic
// over them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quarvel {

// The covariance matrix of the 2 * top counts of runs in n random bits: index
// b * top + L - 1 counts the runs of bit value b and length L, the last length
// (top) those of length top or more. Row by row.
std::vector<double> run_count_covariance(int64_t n, int top);
// The same by summing over every pair of runs that can meet: linear in n.
std::vector<double> run_count_covariance_by_events(int64_t n, int top);

// P(X > chi) for X = sum over b = 0, 1 and L = 1 ... top of
// (count - expected[L - 1])^2 / expected[L - 1] in n random bits, where
// `expected` holds the expected counts of one bit value by length.
double runs_probability(int64_t n, std::span<const float> expected, double chi);

}  // namespace quarvel

// The repeated-tests figures of a collection of tail probabilities: counts
// and proportions below the 5 %, 1 % and 0.1 % levels, and Fisher's
// combination L = -2 sum ln max(p, 1e-7) with its chi-square tail.
#pragma once

#include <cstdint>
#include <vector>

struct Assessment {
    int32_t N = 0;
    int32_t count05 = 0, count01 = 0, count001 = 0;
    float prop05 = 0, prop01 = 0, prop001 = 0;
    double L = 0;
    int32_t degrees_of_freedom = 0;  // 2N
    float chiprob = 0;               // P(chi-square with 2N degrees of freedom > L)
};

// Counts and proportions of the probabilities `rs`.
void calculate_counts_and_proportions(const std::vector<float>& rs, Assessment& a);

// Fisher's L of `rs`.
double calculateL(const std::vector<float>& rs);

// All figures; the chi-square tail is left in the chi-square result fields too.
Assessment assess(const std::vector<float>& rs);

// How far a collection of tail probabilities is from the uniform
// distribution on [0, 1] that a good generator gives them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quarvel {

struct Uniformity {
    int32_t N = 0;
    double below05 = 0, below01 = 0, below001 = 0;  // fractions strictly below each level
    std::array<int32_t, 10> deciles{};              // counts in [k/10, (k+1)/10); 1 in the last
    double deciles_probability = 0;  // chi-square tail of the decile counts, 9 degrees of freedom
    double ks_distance = 0;          // Kolmogorov-Smirnov distance to uniform
    double ks_probability = 0;       // its tail (Stephens' form of the asymptotic law)
    double fisher_probability = 0;   // the tail of Fisher's L of the repeated-tests assessment
};

// The figures of `p` (N >= 1).
Uniformity measure_uniformity(std::vector<float> p);

}  // namespace quarvel

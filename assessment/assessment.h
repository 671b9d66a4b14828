// The repeated-tests figures of a collection of tail probabilities: counts
// and proportions below the 5 %, 1 % and 0.1 % levels, and Fisher's
// combination L = -2 sum ln max(p, 1e-7) with its chi-square tail.
#pragma once

#include <cstdint>
#include <vector>

namespace quarvel {

struct Assessment {
    int32_t N = 0;
    int32_t count05 = 0, count01 = 0, count001 = 0;
    float prop05 = 0, prop01 = 0, prop001 = 0;
    double L = 0;
    int32_t degrees_of_freedom = 0;  // 2N
    double chiprob = 0;              // P(chi-square with 2N degrees of freedom > L)
};

// Counts and proportions of the probabilities `rs`.
void calculate_counts_and_proportions(const std::vector<float>& rs, Assessment& a);

// Fisher's L of `rs`.
double calculateL(const std::vector<float>& rs);

// How the chi-square tail of L is computed: by the fast track's incomplete
// gamma function, which also leaves it in the chi-square result fields, or in
// double precision by a method that converges for any number of degrees of
// freedom (the command line, which takes any number of files).
enum class FisherTail { FastTrack, Precise };

// P(chi-square with `nu` degrees of freedom > x), in double precision.
double chi_square_tail(double nu, double x);

// All figures.
Assessment assess(const std::vector<float>& rs,
                  quarvel::FisherTail tail = quarvel::FisherTail::FastTrack);

}  // namespace quarvel

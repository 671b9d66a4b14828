#include "assessment/uniformity.h"

#include <algorithm>
#include <cmath>

#include "assessment/assessment.h"
#include "engine/kernels/change_point.h"

namespace quarvel {

Uniformity measure_uniformity(std::vector<float> p) {
    Uniformity u;
    u.N = static_cast<int32_t>(p.size());
    if (u.N == 0) return u;
    int32_t c05 = 0, c01 = 0, c001 = 0;
    for (float v : p) {
        c05 += v < 0.05f;
        c01 += v < 0.01f;
        c001 += v < 0.001f;
        int k = std::clamp(static_cast<int>(v * 10), 0, 9);
        ++u.deciles[k];
    }
    const double N = u.N;
    u.below05 = c05 / N;
    u.below01 = c01 / N;
    u.below001 = c001 / N;

    double chi = 0;
    for (int32_t count : u.deciles) chi += (count - N / 10) * (count - N / 10) / (N / 10);
    u.deciles_probability = chi_square_tail(9, chi);
    // Fisher's L against chi-square with 2N degrees of freedom, as the
    // command line's assessment judges it.
    u.fisher_probability = chi_square_tail(2 * N, calculateL(p));

    std::sort(p.begin(), p.end());
    double D = 0;
    for (int32_t i = 0; i < u.N; ++i) D = std::max({D, (i + 1) / N - p[i], p[i] - i / N});
    u.ks_distance = D;
    // The Change Point probability of Num = 2 x^2 is the Kolmogorov tail of x.
    const double x = D * (std::sqrt(N) + 0.12 + 0.11 / std::sqrt(N));
    u.ks_probability = change_point_probability(2 * x * x);
    return u;
}

}  // namespace quarvel

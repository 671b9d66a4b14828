// The Linear Complexity test's statistics: the final complexity against n / 2
// as a lower tail, the jump heights against the geometric law, and the number
// of jumps against its exact law.
#include <cmath>

#include "engine/jump_count.h"
#include "engine/normal.h"
#include "engine/statistics.h"

namespace quarvel {

LinearComplexityStatistics linear_complexity_statistics(const LinearComplexityResult& profile,
                                                        int32_t n, int32_t bits) {
    LinearComplexityStatistics s{};
    s.complexity = profile.complexity;
    s.jumps = profile.jumps;
    s.merged = profile.heights;

    float z = (s.complexity - n / 2) * std::sqrt(81.0 / 86.0);
    const float zz = z;
    float Pr;
    normal(z, Pr);
    if (zz > 0) Pr = 1 - Pr;
    s.complexity_z = std::fabs(z);  // normal leaves z as it is for |z| >= 4.5
    s.complexity_probability = Pr;

    const int32_t F = s.jumps;
    s.heights_tested = F > 9;
    if (s.heights_tested) {
        int32_t Count = 0;
        for (float S = F; S >= 5 || Count == 0;) {
            S = S / 2;
            ++Count;
        }
        if (Count > 20) Count = 20;  // heights above 20 are counted at 20
        for (int h = Count + 1; h <= 20; ++h) s.merged[Count] += s.merged[h];
        float Chi = 0;
        for (int h = 1; h <= Count; ++h) {
            float Prob = std::ldexp(1.0f, -(h < Count ? h : Count - 1));
            float Num = s.merged[h] - F * Prob;
            Chi += Num * Num / (F * Prob);
        }
        s.categories = Count;
        s.chi = Chi;
        s.degrees = Count - 1;
    }

    s.mu = bits / 4;
    s.sigma = std::sqrt(static_cast<double>(bits / 8));
    s.jumps_z = (F - s.mu) / s.sigma;
    // The count is an integer whose law at short lengths is far from normal:
    // its probability comes from the exact law of the jumps of a random
    // stream's profile.
    s.jumps_probability = jump_count_probability(bits, F);
    return s;
}

}  // namespace quarvel

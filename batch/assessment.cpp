/*
 * Reduces a collection of probabilities to counts, proportions and Fisher's L, whose chi-square
 * tail assess reads back from the shared result fields.
 */
#include "batch/assessment.h"

#include <algorithm>
#include <cmath>

#include "engine/chi_square.h"
#include "state/result_fields.h"

void calculate_counts_and_proportions(const std::vector<float>& rs, Assessment& a) {
    a.N = static_cast<int32_t>(rs.size());
    a.count05 = a.count01 = a.count001 = 0;
    for (float p : rs) {
        // The levels nest: p = 0.0005 raises all three counts.
        if (p < 0.05f) ++a.count05;
        if (p < 0.01f) ++a.count01;
        if (p < 0.001f) ++a.count001;
    }
    // An empty collection leaves the proportions untouched instead of dividing by zero.
    if (a.N == 0) return;
    a.prop05 = static_cast<float>(a.count05) / a.N;
    a.prop01 = static_cast<float>(a.count01) / a.N;
    a.prop001 = static_cast<float>(a.count001) / a.N;
}

double calculateL(const std::vector<float>& rs) {
    double sum = 0;
    // The floor keeps the logarithm finite: p = 0 adds about 32.24 to L.
    for (float p : rs) sum += std::log(std::max(static_cast<double>(p), 0.0000001));
    return -2 * sum;
}

Assessment assess(const std::vector<float>& rs) {
    Assessment a;
    calculate_counts_and_proportions(rs, a);
    a.L = calculateL(rs);
    a.degrees_of_freedom = 2 * a.N;
    chi_square(get_chi_teprob, static_cast<float>(a.degrees_of_freedom), static_cast<float>(a.L));
    a.chiprob = fields.chiprob;
    return a;
}

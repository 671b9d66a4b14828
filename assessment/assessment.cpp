/*
 * Turns a list of tail probabilities into the figures of an Assessment. assess fills the counts
 * and proportions first, because the degrees of freedom come from N, then gets L and its
 * chi-square tail. The tail comes from chi_square_tail, or from chi_square by way of the shared
 * result fields.
 */
#include "assessment/assessment.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/chi_square.h"
#include "state/result_fields.h"

namespace quarvel {

void calculate_counts_and_proportions(const std::vector<float>& rs, Assessment& a) {
    a.N = static_cast<int32_t>(rs.size());
    a.count05 = a.count01 = a.count001 = 0;
    // The counts are cumulative: 0.0005 raises all three.
    for (float p : rs) {
        if (p < 0.05f) ++a.count05;
        if (p < 0.01f) ++a.count01;
        if (p < 0.001f) ++a.count001;
    }
    // An empty list would divide by zero; the proportions keep the values they had.
    if (a.N == 0) return;
    a.prop05 = static_cast<float>(a.count05) / a.N;
    a.prop01 = static_cast<float>(a.count01) / a.N;
    a.prop001 = static_cast<float>(a.count001) / a.N;
}

double calculateL(const std::vector<float>& rs) {
    double sum = 0;
    // The floor keeps the logarithm finite at p = 0, which then adds about 32.24 to L.
    for (float p : rs) sum += std::log(std::max(static_cast<double>(p), 0.0000001));
    return -2 * sum;
}

double chi_square_tail(double nu, double x) {
    // Q(a, y) = Gamma(a, y) / Gamma(a) with a = nu / 2, y = x / 2.
    const double a = nu / 2, y = x / 2;
    if (!(y > 0)) return 1;
    const double eps = std::numeric_limits<double>::epsilon();
    // Worked in logarithms because Gamma(a) overflows a double above a of about 171.
    const double log_front = a * std::log(y) - y - std::lgamma(a);
    if (y < a + 1) {
        // P(a, y) by its series; each term shrinks by y / (a + k) < 1.
        double term = 1 / a, sum = term;
        for (double k = 1; std::fabs(term) > std::fabs(sum) * eps; ++k) {
            term *= y / (a + k);
            sum += term;
        }
        return std::clamp(1 - sum * std::exp(log_front), 0.0, 1.0);
    }
    // Q(a, y) by its continued fraction (modified Lentz), which converges for
    // y >= a + 1 whatever a is, in about sqrt(a) steps.
    const double tiny = std::numeric_limits<double>::min() / eps;
    // For nu = 2 and x = 4, a = 1 and y = 2, so h settles at 1/2 and the result is exp(-2), about
    // 0.135.
    double b = y + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (double i = 1; i < 1e8; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        // Keeps the reciprocal below finite.
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) <= eps) break;
    }
    return std::clamp(std::exp(log_front) * h, 0.0, 1.0);
}

Assessment assess(const std::vector<float>& rs, quarvel::FisherTail tail) {
    Assessment a;
    calculate_counts_and_proportions(rs, a);
    a.L = calculateL(rs);
    a.degrees_of_freedom = 2 * a.N;
    if (tail == quarvel::FisherTail::Precise) {
        a.chiprob = quarvel::chi_square_tail(a.degrees_of_freedom, a.L);
    } else {
        chi_square(get_chi_teprob, static_cast<float>(a.degrees_of_freedom),
                   static_cast<float>(a.L));
        a.chiprob = fields().chiprob;
    }
    return a;
}

}  // namespace quarvel

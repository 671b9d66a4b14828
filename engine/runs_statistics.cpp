// The Runs test's statistics: runs of zeros and of ones by length against
// their expected numbers, with the exact null probability of the statistic.
#include <span>

#include "engine/run_counts.h"
#include "engine/statistics.h"

namespace quarvel {

RunsCategories runs_categories(int32_t n) {
    // The top category, the first below 5 (at most 20), holds the longer runs too.
    RunsCategories c{20, {}};
    int32_t k = 1;
    for (int L = 1; L <= 20; ++L) {
        k *= 2;
        c.expected[L] = static_cast<float>(n - L + 3) / (4 * k);
        if (c.expected[L] < 5 || L == 20) {
            c.expected[L] = static_cast<float>(n - L + 2) / (2 * k);
            c.top = static_cast<int16_t>(L);
            break;
        }
    }
    return c;
}

RunsStatistics runs_statistics(int32_t n, int64_t runs, int first_bit,
                               const std::array<std::array<int64_t, 21>, 2>& by_length) {
    RunsStatistics s;
    s.categories = runs_categories(n);
    const int16_t Top = s.categories.top;
    const float* Ex_L = s.categories.expected;
    s.runs = runs;
    s.runs_of[first_bit] = (runs + 1) / 2;
    s.runs_of[1 - first_bit] = runs - s.runs_of[first_bit];
    float Chi_Square = 0;
    for (int b = 0; b < 2; ++b)
        for (int L = 1; L <= Top; ++L) {
            float deviation = static_cast<float>(by_length[b][L]) - Ex_L[L];
            Chi_Square += deviation * deviation / Ex_L[L];
        }
    s.chi_square = Chi_Square;
    s.degrees = static_cast<int16_t>(2 * (Top - 1));
    s.probability = runs_probability(
        n, std::span<const float>(Ex_L + 1, static_cast<std::size_t>(Top)), Chi_Square);
    return s;
}

}  // namespace quarvel

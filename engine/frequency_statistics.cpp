// The Frequency test's statistics: the ones against n / 2 as a two-sided
// normal tail probability.
#include <cmath>

#include "engine/normal.h"
#include "engine/statistics.h"

namespace quarvel {

FrequencyStatistics frequency_statistics(int64_t ones, int32_t n) {
    FrequencyStatistics s;
    s.ones = ones;
    s.zeros = n - static_cast<int32_t>(ones);
    s.proportion = static_cast<float>(ones) / n;
    s.z = std::sqrt(static_cast<double>(n)) * 2 * (s.proportion - 0.5);
    s.probability = two_sided_normal_tail(s.z);
    return s;
}

}  // namespace quarvel

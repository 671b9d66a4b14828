// The Change Point test's statistics: the largest departure's exponent and
// probability, and the proportions of ones either side of the change.
#include "engine/statistics.h"

namespace quarvel {

ChangePointStatistics change_point_statistics(const ChangePointResult& scan, int64_t n1,
                                              int32_t n) {
    ChangePointStatistics s;
    s.total_ones = n1;
    s.change = scan.change;
    s.ones_to_change = scan.ones;
    if (scan.max == 0) {
        // A constant stream has no change point: probability 0, change 0,
        // both proportions the stream's proportion of ones.
        s.exponent = 0;
        s.probability = 0;
        s.before = s.after = static_cast<float>(n1) / n;
    } else {
        s.exponent = 2.0 * static_cast<double>(scan.max) * static_cast<double>(scan.max) /
                     (static_cast<double>(n1) * n * (static_cast<double>(n) - n1));
        s.probability = static_cast<float>(change_point_probability(s.exponent));
        s.before = static_cast<float>(scan.ones) / scan.change;
        s.after = static_cast<float>(n1 - scan.ones) / (n - scan.change);
    }
    return s;
}

}  // namespace quarvel

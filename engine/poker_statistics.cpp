// The Poker test's statistic: the counts of the 2^m hand values against the
// uniform distribution.
#include "engine/statistics.h"

namespace quarvel {

PokerStatistics poker_statistics(const std::array<int64_t, 256>& counts, int m) {
    PokerStatistics s;
    s.counts = counts;
    s.categories = 1 << m;
    double FF = 0;
    int64_t F = 0;
    for (int v = 0; v < s.categories; ++v) {
        FF += static_cast<double>(counts[v] * counts[v]);
        F += counts[v];
    }
    s.hands = F;
    const int32_t RK = s.categories;
    s.chi_square = RK * FF / F - F;
    s.degrees = static_cast<float>(s.categories - 1);
    return s;
}

}  // namespace quarvel

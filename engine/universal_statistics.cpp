// The Universal test's statistics: Maurer's statistic standardised by its
// exact spread for a random stream and turned into a two-sided normal tail
// probability.
#include <algorithm>
#include <cmath>

#include "engine/normal.h"
#include "engine/statistics.h"
#include "engine/universal_spread.h"

namespace quarvel {

namespace {

// Expected value and variance of the statistic for block length I = 1..16;
// other lengths leave E and V as they are.
void Table(int I, float& E, float& V) {
    static const float kExpected[17] = {0,         0.7326495, 1.5374383, 2.4016068, 3.3112247,
                                        4.2534266, 5.2177052, 6.1962504, 7.1836658, 8.1764250,
                                        9.1723242, 10.170033, 11.168765, 12.168070, 13.167692,
                                        14.167488, 15.167378};
    static const float kVariance[17] = {0,       0.68977, 1.33774, 1.90133, 2.35774, 2.70455,
                                        2.95403, 3.12539, 3.23866, 3.31120, 3.35646, 3.38409,
                                        3.40065, 3.41043, 3.41614, 3.41943, 3.42130};
    if (I < 1 || I > 16) return;
    E = kExpected[I];
    V = kVariance[I];
}

}  // namespace

int32_t universal_initialization_blocks(int L) {
    return 10 * (1 << std::clamp<int>(L, 0, 16));
}

UniversalStatistics universal_statistics(int L, int64_t K, double sum) {
    UniversalStatistics s;
    const int32_t Q = universal_initialization_blocks(L);
    s.initialization_blocks = Q;
    s.testing_blocks = K;
    s.bits = static_cast<int32_t>(L * (Q + K));
    float Exp = 0, Vari = 0;
    Table(L, Exp, Vari);
    s.statistic = sum / K;
    // The exact spread of Test for a random stream, covariances of successive
    // distances included: the correction C = 0.7 - 0.8 / L + (0.6 + 12.8 / L)
    // K^(-4/L) in place of sqrt(c) made it 21 % too small at L = 3, 10 % at 4.
    s.spread = std::sqrt(universal_variance_factor(L, K) * Vari / K);
    s.expected = Exp;
    s.z = (s.statistic - Exp) / s.spread;
    s.probability = two_sided_normal_tail(s.z);
    return s;
}

}  // namespace quarvel

// The Binary Derivative test's statistics: the frequency test on the stream
// and on its first two binary derivatives.
#include <cmath>

#include "engine/normal.h"
#include "engine/statistics.h"

namespace quarvel {

BinaryDerivativeStatistics binary_derivative_statistics(const int64_t (&ones)[3], int32_t n) {
    BinaryDerivativeStatistics s;
    for (int d = 0; d < 3; ++d) {
        s.ones[d] = ones[d];
        s.proportion[d] = static_cast<float>(ones[d]) / (n - d);
        s.z[d] = (s.proportion[d] - 0.5) * std::sqrt(4.0 * (n - d));
        s.probability[d] = two_sided_normal_tail(s.z[d]);
    }
    return s;
}

}  // namespace quarvel

// The Sequence Complexity test's figures: the phrase count beside the
// threshold n / log2 n and the expected count. There is no tail probability.
#include <bit>
#include <cmath>

#include "engine/statistics.h"

namespace quarvel {

float sequence_complexity_threshold(int32_t n) {
    return n * std::log(2.0) / std::log(static_cast<double>(n));
}

int32_t expected_sequence_complexity(int32_t n) {
    int32_t count = 1;
    for (int64_t p = 1;;) {
        p += std::bit_width(static_cast<uint64_t>(p));
        if (p > n) break;
        ++count;
    }
    return count;
}

SequenceComplexityStatistics sequence_complexity_statistics(int32_t count, int32_t n) {
    return {count, sequence_complexity_threshold(n), expected_sequence_complexity(n)};
}

}  // namespace quarvel

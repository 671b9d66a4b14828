// The Sequence Complexity collection of the assessment: no probabilities,
// only complexities, shown against the threshold n / log2 n and the expected
// complexity of n bits, with how many fall below the threshold.
#pragma once

#include <cstdint>
#include <vector>

namespace quarvel {

struct ComplexitySummary {
    int32_t N = 0;
    double threshold = 0;  // n / log2 n
    int32_t expected = 0;  // avglc of n bits
    int32_t below = 0;     // results strictly below the threshold
    int32_t lowest = 0, highest = 0;
};

// The summary of the complexities `sc` of `bits` bits each (avglc is set).
ComplexitySummary summarise_complexities(const std::vector<int32_t>& sc, int32_t bits);

// The view of `sc` (bits[5] bits each); the caller waits and clears it.
void show_complexity_collection(const std::vector<int32_t>& sc);
void clear_complexity_collection();

}  // namespace quarvel

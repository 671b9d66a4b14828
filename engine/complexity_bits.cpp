/*
 * Settles how long a complexity run may be: the request is first bounded by the file, then cut to
 * what memory can hold, and a result that is still too short is refused. A length of 0 from the
 * search therefore ends in too_little_memory.
 */
#include "engine/complexity_bits.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/test_run.h"
#include "platform/memory.h"
#include "state/program_state.h"

namespace quarvel {

namespace {
// 2147483640, the largest multiple of 8 that an int32_t holds.
constexpr int64_t kMostBits = std::numeric_limits<int32_t>::max() / 8 * 8;
}

int32_t requested_bits(int32_t minimum) {
    int64_t n = std::strtoll(state.numberbuffer, nullptr, 10);
    const int64_t whole_file = 8 * static_cast<int64_t>(state.filesize);
    if (n == 0) n = whole_file;
    if (n < minimum) n = minimum;
    // Comes after the minimum so that the file length wins: 10 bytes with a minimum of 96 give 80.
    if (n > whole_file) n = whole_file;
    return static_cast<int32_t>(std::clamp<int64_t>(n, 0, kMostBits));
}

int32_t bits_that_fit(int32_t n, int64_t reserve, int64_t (*need)(int32_t nbits)) {
    const int64_t budget = (available_memory() - reserve) / 100 * 100;
    auto fits = [&](int64_t bytes) {
        int32_t bits = static_cast<int32_t>(8 * bytes);
        return need(bits) + bytes <= budget;
    };
    int64_t low = 0, high = n / 8;  // fits(low) is taken as true; find the largest
    if (fits(high)) return n;
    // low fits (or is 0) and high does not; this needs `need` not to fall as nbits grows.
    while (low + 1 < high) {
        int64_t mid = (low + high) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return static_cast<int32_t>(8 * low);
}

bool too_little_memory(int32_t fit) {
    if (fit >= kFewestComplexityBits) return false;
    TestRun::refuse("Not enough memory for " + std::to_string(kFewestComplexityBits) +
                    " bits: the test cannot be run\n");
    return true;
}

}  // namespace quarvel

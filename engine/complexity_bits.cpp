/*
 * Settles how many bits a complexity test gets, first from the request and the file, then from
 * memory. requested_bits yields a length the file can supply, bits_that_fit searches for the
 * largest length within the memory budget, and too_little_memory refuses a result below the floor.
 * The search and complexity_memory both build on held_memory, so their figures agree.
 */
#include "engine/complexity_bits.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/kernels/linear_complexity.h"
#include "engine/kernels/sequence_complexity.h"
#include "engine/run_settings.h"
#include "engine/test_run.h"
#include "platform/memory.h"
#include "state/program_state.h"

namespace quarvel {

namespace {
constexpr int64_t kMostBits = std::numeric_limits<int32_t>::max() / 8 * 8;
// Bytes kept free beside each kernel's own need.
constexpr int64_t kParseReserve = 5200, kProfileReserve = 300;

// The kernel's working memory and the stream's bytes.
int64_t held_memory(TestId id, int32_t nbits) {
    const int64_t kernel = id == TestId::SequenceComplexity
                               ? SequenceComplexityParser::memory_needed(nbits)
                               : linear_complexity_memory(nbits);
    return kernel + nbits / 8;
}
}  // namespace

int32_t requested_bits(int32_t minimum) {
    int64_t n = std::strtoll(state().numberbuffer, nullptr, 10);
    const int64_t whole_file = 8 * static_cast<int64_t>(state().filesize);
    if (n == 0) n = whole_file;
    if (n < minimum) n = minimum;
    // Applied after the minimum, so a short file wins: minimum 100 with a 5-byte file gives 40.
    if (n > whole_file) n = whole_file;
    return static_cast<int32_t>(std::clamp<int64_t>(n, 0, kMostBits));
}

int64_t complexity_memory(TestId id, int32_t nbits) {
    if (id == TestId::SequenceComplexity) return held_memory(id, nbits) + kParseReserve;
    if (id == TestId::LinearComplexity) return held_memory(id, nbits) + kProfileReserve;
    return 0;
}

int32_t bits_that_fit(TestId id, int32_t n) {
    // For a complexity test the two differ at 0 bits by the reserve alone.
    const int64_t reserve = complexity_memory(id, 0) - held_memory(id, 0);
    const int64_t budget =
        (run_settings().memory.value_or(available_memory()) - reserve) / 100 * 100;
    auto fits = [&](int64_t bytes) {
        return held_memory(id, static_cast<int32_t>(8 * bytes)) <= budget;
    };
    int64_t low = 0, high = n / 8;  // fits(low) is taken as true; find the largest
    if (fits(high)) return n;
    // Here high is known not to fit, and low moves only to sizes that do. With n = 100 and room
    // for 7 bytes, the tries 6, 9, 7, 8 leave low = 7, so 56 bits.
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

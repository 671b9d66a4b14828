#include "engine/kernels/derivatives.h"

#include <bit>

#include "engine/kernels/words.h"

namespace {

// One word of `width` bits (64 or 8), right-aligned in `word`.
template <int width>
void add_word(DerivativeCounts& counts, uint64_t word) {
    constexpr uint64_t all = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
    uint64_t previous = (word >> 1) | (uint64_t{counts.last_bits & 1u} << (width - 1));
    uint64_t before_previous = (word >> 2) | (uint64_t{counts.last_bits & 3u} << (width - 2));
    uint64_t first = (word ^ previous) & all;
    uint64_t second = (word ^ before_previous) & all;
    if (counts.bits == 0) {  // the first bits of the stream have no predecessors
        first &= all >> 1;
        second &= all >> 2;
    }
    counts.ones[0] += std::popcount(word);
    counts.ones[1] += std::popcount(first);
    counts.ones[2] += std::popcount(second);
    counts.bits += width;
    counts.last_bits = static_cast<uint8_t>(word & 3u);
}

}  // namespace

QUARVEL_POPCOUNT_CLONES
void count_derivatives(DerivativeCounts& counts, const uint8_t* bytes, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) add_word<64>(counts, load_stream_word(bytes + i));
    for (; i < count; ++i) add_word<8>(counts, bytes[i]);
}

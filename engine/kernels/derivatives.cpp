#include "engine/kernels/derivatives.h"

#include <bit>

#include "engine/kernels/words.h"

namespace {

// The running counts in locals, so that they stay in registers while the
// bytes are read (stores to the counts could alias the bytes).
struct Counting {
    int64_t ones[3];
    uint64_t last_bits;  // the last two stream bits, the latest in bit 0
    bool started;

    explicit Counting(const DerivativeCounts& c)
        : ones{c.ones[0], c.ones[1], c.ones[2]}, last_bits(c.last_bits), started(c.bits > 0) {}

    // One word of `width` bits (64 or 8), right-aligned in `word`.
    template <int width>
    void add(uint64_t word) {
        constexpr uint64_t all = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
        uint64_t previous = (word >> 1) | ((last_bits & 1u) << (width - 1));
        uint64_t before_previous = (word >> 2) | ((last_bits & 3u) << (width - 2));
        uint64_t first = (word ^ previous) & all;
        uint64_t second = (word ^ before_previous) & all;
        if (!started) {  // the first bits of the stream have no predecessors
            first &= all >> 1;
            second &= all >> 2;
            started = true;
        }
        ones[0] += std::popcount(word);
        ones[1] += std::popcount(first);
        ones[2] += std::popcount(second);
        last_bits = word & 3u;
    }
};

}  // namespace

QUARVEL_POPCOUNT_CLONES
void count_derivatives(DerivativeCounts& counts, const uint8_t* bytes, std::size_t count) {
    Counting c(counts);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) c.add<64>(load_stream_word(bytes + i));
    for (; i < count; ++i) c.add<8>(bytes[i]);
    for (int d = 0; d < 3; ++d) counts.ones[d] = c.ones[d];
    counts.bits += 8 * static_cast<int64_t>(count);
    counts.last_bits = static_cast<uint8_t>(c.last_bits);
}

#include "engine/kernels/derivatives.h"

#include <bit>

#include "engine/kernels/wide_vectors.h"
#include "engine/kernels/words.h"

namespace quarvel {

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

#if QUARVEL_WIDE_VECTORS
// The words k = 1 .. 8 * groups of `bytes`, each with the word before it:
// adds their ones to `ones` and returns the last of them.
QUARVEL_WIDE
uint64_t add_words_wide(int64_t (&ones)[3], const uint8_t* bytes, std::size_t groups) {
    __m512i stream = _mm512_setzero_si512(), first = _mm512_setzero_si512(),
            second = _mm512_setzero_si512();
    for (std::size_t g = 0; g < groups; ++g) {
        const uint8_t* at = bytes + 8 + 64 * g;
        const __m512i word = load_stream_words(at), before = load_stream_words(at - 8);
        stream = _mm512_add_epi64(stream, _mm512_popcnt_epi64(word));
        first = _mm512_add_epi64(first, _mm512_popcnt_epi64(_mm512_xor_si512(
                                            word, _mm512_shrdi_epi64(word, before, 1))));
        second = _mm512_add_epi64(second, _mm512_popcnt_epi64(_mm512_xor_si512(
                                              word, _mm512_shrdi_epi64(word, before, 2))));
    }
    ones[0] += lane_sum(stream);
    ones[1] += lane_sum(first);
    ones[2] += lane_sum(second);
    return load_stream_word(bytes + 64 * groups);
}
#endif

}  // namespace

QUARVEL_POPCOUNT_CLONES
void count_derivatives(DerivativeCounts& counts, const uint8_t* bytes, std::size_t count) {
    Counting c(counts);
    std::size_t i = 0;
#if QUARVEL_WIDE_VECTORS
    // The first word a word at a time, for the bits before it; then 8 words at a time.
    if (wide_vectors() && count >= 8 + 64) {
        c.add<64>(load_stream_word(bytes));
        const std::size_t groups = (count - 8) / 64;
        c.last_bits = add_words_wide(c.ones, bytes, groups) & 3u;
        i = 8 + 64 * groups;
    }
#endif
    for (; i + 8 <= count; i += 8) c.add<64>(load_stream_word(bytes + i));
    for (; i < count; ++i) c.add<8>(bytes[i]);
    for (int d = 0; d < 3; ++d) counts.ones[d] = c.ones[d];
    counts.bits += 8 * static_cast<int64_t>(count);
    counts.last_bits = static_cast<uint8_t>(c.last_bits);
}

}  // namespace quarvel

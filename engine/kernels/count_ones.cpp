/*
 * Counts one bits by splitting the stretch into ever smaller pieces: 64-byte vectors where the
 * processor has them, then 8-byte words, then single bytes. The pieces do not overlap, so their
 * counts simply add up.
 */
#include "engine/kernels/count_ones.h"

#include <bit>

#include "engine/kernels/wide_vectors.h"
#include "engine/kernels/words.h"

namespace quarvel {

namespace {

QUARVEL_POPCOUNT_CLONES
int64_t count_ones_by_words(const uint8_t* bytes, std::size_t count) {
    int64_t ones = 0;
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32)
        ones += std::popcount(load_stream_word(bytes + i)) +
                std::popcount(load_stream_word(bytes + i + 8)) +
                std::popcount(load_stream_word(bytes + i + 16)) +
                std::popcount(load_stream_word(bytes + i + 24));
    for (; i + 8 <= count; i += 8) ones += std::popcount(load_stream_word(bytes + i));
    for (; i < count; ++i) ones += std::popcount(bytes[i]);
    return ones;
}

#if QUARVEL_WIDE_VECTORS
// The ones of the first 64 * (count / 64) bytes.
QUARVEL_WIDE
int64_t count_ones_wide(const uint8_t* bytes, std::size_t count) {
    // Two running sums let neighbouring additions proceed without waiting for each other; they are
    // joined at the end.
    __m512i ones = _mm512_setzero_si512(), more = _mm512_setzero_si512();
    std::size_t i = 0;
    for (; i + 128 <= count; i += 128) {
        ones = _mm512_add_epi64(ones, _mm512_popcnt_epi64(_mm512_loadu_si512(bytes + i)));
        more = _mm512_add_epi64(more, _mm512_popcnt_epi64(_mm512_loadu_si512(bytes + i + 64)));
    }
    // At most one whole 64-byte block is left after the pairs.
    if (i + 64 <= count)
        ones = _mm512_add_epi64(ones, _mm512_popcnt_epi64(_mm512_loadu_si512(bytes + i)));
    return lane_sum(_mm512_add_epi64(ones, more));
}
#endif

}  // namespace

int64_t count_ones(const uint8_t* bytes, std::size_t count) {
#if QUARVEL_WIDE_VECTORS
    if (wide_vectors() && count >= 64) {
        // For 200 bytes this is 192: one pair of vectors and one single vector, with the last 8
        // bytes left to the word loop.
        const std::size_t wide = count / 64 * 64;
        return count_ones_wide(bytes, wide) + count_ones_by_words(bytes + wide, count - wide);
    }
#endif
    return count_ones_by_words(bytes, count);
}

}  // namespace quarvel

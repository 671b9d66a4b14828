#include "engine/kernels/run_lengths.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/kernels/wide_vectors.h"
#include "engine/kernels/words.h"

namespace quarvel {

RunTally::RunTally(int top) : top_(top) {}

namespace {
// The first `count` bits of a word (bit 63 first).
uint64_t first_bits(int count) {
    return count >= 64 ? ~uint64_t{0} : count <= 0 ? 0 : ~(~uint64_t{0} >> count);
}
}  // namespace

// A run of value b starting at bit p has length L or more when the bits
// p + 1 .. p + L - 1 equal their predecessors: the starts are narrowed by
// the shifted "equal" mask one length at a time, with popcounts by value.
QUARVEL_POPCOUNT_CLONES
void RunTally::add_words(const uint8_t* bytes, std::size_t words, int valid, int next_valid) {
    const uint64_t in_stream = first_bits(valid), next_in_stream = first_bits(next_valid);
    // The short lengths, which almost every word has, are counted in locals
    // that stay in registers; longer ones go straight to the counts.
    constexpr int kShort = 8;
    int64_t ones[kShort + 1] = {}, all[kShort + 1] = {};  // all: runs of either value
    uint64_t previous = previous_bit_;
    const int top = top_;
    for (std::size_t k = 0; k < words; ++k, bytes += 8) {
        const uint64_t word = load_stream_word(bytes), next = load_stream_word(bytes + 8);
        const uint64_t equal = ~(word ^ ((word >> 1) | (previous << 63))) & in_stream;
        const uint64_t equal_next = ~(next ^ ((next >> 1) | ((word & 1) << 63))) & next_in_stream;
        auto narrow = [&](uint64_t starts, int L) {
            return starts & ((equal << L) | (equal_next >> (64 - L)));
        };
        uint64_t starts = ~equal & in_stream;
        previous = word & 1;
#pragma GCC unroll 8
        for (int s = 1; s <= kShort; ++s) {
            if (s > top) break;
            ones[s] += std::popcount(starts & word);
            all[s] += std::popcount(starts);
            if (s < top) starts = narrow(starts, s);
        }
        if (top <= kShort || starts == 0) continue;
        for (int L = kShort + 1;; ++L) {
            at_least_[1][L] += std::popcount(starts & word);
            at_least_[0][L] += std::popcount(starts);
            if (L == top) break;
            starts = narrow(starts, L);
            if (starts == 0) break;
        }
    }
    for (int s = 1; s <= kShort; ++s) {
        at_least_[1][s] += ones[s];
        at_least_[0][s] += all[s];
    }
    previous_bit_ = previous;
}

#if QUARVEL_WIDE_VECTORS
namespace {
// Narrows the starts of runs to those longer than L: bit p + L equals bit
// p + L - 1, that is, it does not differ.
QUARVEL_WIDE inline __m512i narrow(__m512i starts, __m512i differs, __m512i differs_after, int L) {
    const __m512i continues = _mm512_shldv_epi64(differs, differs_after, _mm512_set1_epi64(L));
    return _mm512_ternarylogic_epi64(starts, continues, continues, 0x30);  // and not
}
}  // namespace

// The same narrowing, 8 words at a time: words k = 1 .. words - 1 of
// `bytes`, each with the word before it and the word after it in memory.
// Counts the words k with k < 1 + 8 * ((words - 1) / 8); returns how many.
QUARVEL_WIDE
std::size_t RunTally::add_words_wide(const uint8_t* bytes, std::size_t words) {
    const std::size_t groups = (words - 1) / 8;
    if (groups == 0) return 0;
    // Per lane: runs that start there with length >= L, of value 1 and of
    // either value; the short lengths, which every group has, in registers.
    constexpr int kShort = 10;
    __m512i ones_short[kShort + 1], all_short[kShort + 1], ones[21], all[21];
    for (int L = 0; L <= kShort; ++L) ones_short[L] = all_short[L] = _mm512_setzero_si512();
    for (int L = 0; L <= 20; ++L) ones[L] = all[L] = _mm512_setzero_si512();
    const int top = top_;
    for (std::size_t g = 0; g < groups; ++g) {
        const uint8_t* at = bytes + 8 * (1 + 8 * g);
        const __m512i word = load_stream_words(at), before = load_stream_words(at - 8),
                      after = load_stream_words(at + 8);
        // Bit p set where bit p differs from the bit before it.
        const __m512i differs = _mm512_xor_si512(word, _mm512_shrdi_epi64(word, before, 1));
        const __m512i differs_after = _mm512_xor_si512(after, _mm512_shrdi_epi64(after, word, 1));
        __m512i starts = differs;
#pragma GCC unroll 10
        for (int L = 1; L <= kShort; ++L) {
            if (L > top) break;
            ones_short[L] = _mm512_add_epi64(ones_short[L],
                                             _mm512_popcnt_epi64(_mm512_and_si512(starts, word)));
            all_short[L] = _mm512_add_epi64(all_short[L], _mm512_popcnt_epi64(starts));
            if (L < top) starts = narrow(starts, differs, differs_after, L);
        }
        if (top <= kShort) continue;
        for (int L = kShort + 1; _mm512_test_epi64_mask(starts, starts) != 0; ++L) {
            ones[L] =
                _mm512_add_epi64(ones[L], _mm512_popcnt_epi64(_mm512_and_si512(starts, word)));
            all[L] = _mm512_add_epi64(all[L], _mm512_popcnt_epi64(starts));
            if (L == top) break;
            starts = narrow(starts, differs, differs_after, L);
        }
    }
    for (int L = 1; L <= std::min(top, kShort); ++L) {
        at_least_[1][L] += lane_sum(ones_short[L]);
        at_least_[0][L] += lane_sum(all_short[L]);
    }
    for (int L = kShort + 1; L <= top; ++L) {
        at_least_[1][L] += lane_sum(ones[L]);
        at_least_[0][L] += lane_sum(all[L]);
    }
    const std::size_t counted = 8 * groups;
    previous_bit_ = load_stream_word(bytes + 8 * counted) & 1;
    return counted;
}
#endif

void RunTally::add_whole_words(const uint8_t* bytes, std::size_t words) {
#if QUARVEL_WIDE_VECTORS
    if (wide_vectors() && words > 8) {
        add_words(bytes, 1, 64, 64);
        const std::size_t counted = 1 + add_words_wide(bytes, words);
        add_words(bytes + 8 * counted, words - counted, 64, 64);
        return;
    }
#endif
    add_words(bytes, words, 64, 64);
}

void RunTally::add(const uint8_t* bytes, std::size_t count) {
    if (count == 0) return;
    if (!started_) {
        started_ = true;
        first_bit_ = bytes[0] >> 7;
        previous_bit_ = static_cast<uint64_t>(first_bit_ ^ 1);  // the first bit starts a run
    }
    // A word is counted once the whole word after it is here. First the
    // words that start among the held bytes (fewer than 16).
    if (held_count_ > 0) {
        const std::size_t held = held_count_, take = std::min(count, held_.size() - held);
        std::memcpy(held_.data() + held, bytes, take);
        const std::size_t total = held + take;
        std::size_t words = 0;
        while (8 * words < held && 8 * words + 16 <= total) ++words;
        add_words(held_.data(), words, 64, 64);
        const std::size_t done = 8 * words;
        if (done < held) {  // all of the bytes were taken, and some still wait
            std::memmove(held_.data(), held_.data() + done, total - done);
            held_count_ = total - done;
            return;
        }
        held_count_ = 0;
        bytes += done - held;
        count -= done - held;
    }
    // Then the words of the bytes themselves; the last one or two wait.
    const std::size_t words = count >= 16 ? count / 8 - 1 : 0;
    add_whole_words(bytes, words);
    std::memcpy(held_.data(), bytes + 8 * words, count - 8 * words);
    held_count_ = count - 8 * words;
}

void RunTally::finish() {
    if (!started_) return;
    // The last one or two words, zero-padded; the stream ends after the last bit.
    uint8_t tail[24] = {};
    std::memcpy(tail, held_.data(), held_count_);
    const int bits = static_cast<int>(8 * held_count_);
    for (int at = 0; at < bits; at += 64) add_words(tail + at / 8, 1, bits - at, bits - at - 64);
    held_count_ = 0;
    runs_ = at_least_[0][1];
    for (int L = 1; L <= top_; ++L) at_least_[0][L] -= at_least_[1][L];
    for (int b = 0; b < 2; ++b)
        for (int L = 1; L <= top_; ++L)
            by_length_[b][L] = at_least_[b][L] - (L < top_ ? at_least_[b][L + 1] : 0);
}

}  // namespace quarvel

#include "engine/kernels/run_lengths.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/kernels/words.h"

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

void RunTally::add(const uint8_t* bytes, std::size_t count) {
    if (count == 0) return;
    if (!started_) {
        started_ = true;
        first_bit_ = bytes[0] >> 7;
        previous_bit_ = static_cast<uint64_t>(first_bit_ ^ 1);  // the first bit starts a run
    }
    while (count > 0) {
        std::size_t take = std::min(count, held_.size() - held_count_);
        std::memcpy(held_.data() + held_count_, bytes, take);
        held_count_ += take;
        bytes += take;
        count -= take;
        // Count every whole word that has a whole word after it.
        std::size_t words = held_count_ >= 16 ? (held_count_ - 8) / 8 : 0;
        add_words(held_.data(), words, 64, 64);
        std::size_t at = 8 * words;
        std::memmove(held_.data(), held_.data() + at, held_count_ - at);
        held_count_ -= at;
    }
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

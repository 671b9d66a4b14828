#include "engine/kernels/run_lengths.h"

#include <bit>

#include "engine/kernels/words.h"

RunTally::RunTally(int top) : top_(top) {}

template <int width>
void RunTally::add_word(uint64_t word) {
    constexpr uint64_t all = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
    ones_ += std::popcount(word);
    // Bit set where a bit differs from the one before it: a run ends there.
    uint64_t changes = (word ^ ((word >> 1) | (uint64_t(current_) << (width - 1)))) & all;
    int start = 0;  // first bit of the run in progress within the word
    while (changes) {
        int at = std::countl_zero(changes) - (64 - width);
        end_run(length_ + (at - start));
        length_ = 0;
        start = at;
        changes &= ~(uint64_t{1} << (width - 1 - at));
    }
    length_ += width - start;
}

void RunTally::add(const uint8_t* bytes, std::size_t count) {
    if (count == 0) return;
    if (!started_) {
        started_ = true;
        first_bit_ = current_ = bytes[0] >> 7;
    }
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) add_word<64>(load_stream_word(bytes + i));
    for (; i < count; ++i) add_word<8>(bytes[i]);
}

void RunTally::finish() {
    if (!started_) return;
    ++by_length_[current_][length_ < top_ ? length_ : top_];
    ++runs_;
}

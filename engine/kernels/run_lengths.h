// Runs of the bit stream (maximal blocks of equal bits) by bit value and
// length, block by block: the run in progress carries across the blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class RunTally {
  public:
    explicit RunTally(int top);  // lengths of `top` (1..20) or more are counted at `top`

    // Takes the next `count` bytes (8 bits each, most significant first).
    void add(const uint8_t* bytes, std::size_t count);
    // Counts the run in progress; call once, after the last bytes.
    void finish();

    int first_bit() const { return first_bit_; }  // `Start`
    int64_t runs() const { return runs_; }        // runs ended so far (all, after finish)
    int64_t ones() const { return ones_; }
    // `Run_L`[b][L], L = 1 .. top.
    const std::array<std::array<int64_t, 21>, 2>& by_length() const { return by_length_; }

  private:
    template <int width>
    void add_word(uint64_t word);
    void end_run(int64_t length) {
        ++by_length_[current_][length < top_ ? length : top_];
        ++runs_;
        current_ ^= 1;
    }

    int top_;
    bool started_ = false;
    int first_bit_ = 0;
    int current_ = 0;     // value of the run in progress
    int64_t length_ = 0;  // its length so far
    int64_t runs_ = 0;
    int64_t ones_ = 0;
    std::array<std::array<int64_t, 21>, 2> by_length_{};
};

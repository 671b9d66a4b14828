// Runs of the bit stream (maximal blocks of equal bits) by bit value and
// length, block by block: the run in progress carries across the blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quarvel {

class RunTally {
  public:
    explicit RunTally(int top);  // lengths of `top` (1..20) or more are counted at `top`

    // Takes the next `count` bytes (8 bits each, most significant first).
    void add(const uint8_t* bytes, std::size_t count);
    // Counts the last run; call once, after the last bytes.
    void finish();

    int first_bit() const { return first_bit_; }  // `Start`
    // After finish: the number of runs, and `Run_L`[b][L], L = 1 .. top.
    int64_t runs() const { return runs_; }
    const std::array<std::array<int64_t, 21>, 2>& by_length() const { return by_length_; }

  private:
    // Counts the runs that start in `words` words at `bytes`, each with the
    // word after it; the valid counts say how many of the first bits of each
    // word and of the word after it belong to the stream.
    void add_words(const uint8_t* bytes, std::size_t words, int valid, int next_valid);
    // Whole words, each with the word after it.
    void add_whole_words(const uint8_t* bytes, std::size_t words);
    std::size_t add_words_wide(const uint8_t* bytes, std::size_t words);

    int top_;
    bool started_ = false;
    int first_bit_ = 0;
    uint64_t previous_bit_ = 0;  // the bit before the next word
    // Bytes not yet counted (fewer than 16 between calls): a word is
    // counted once the word after it is here.
    std::array<uint8_t, 32> held_;
    std::size_t held_count_ = 0;
    // at_least_[b][L]: runs of value b with length L or more (L <= top);
    // [0] holds the runs of either value until finish.
    std::array<std::array<int64_t, 22>, 2> at_least_{};
    int64_t runs_ = 0;
    std::array<std::array<int64_t, 21>, 2> by_length_{};
};

}  // namespace quarvel

// Poker hands: the bit stream cut into consecutive hands of m bits (2..8),
// each read as a number whose earliest bit is the most significant.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarvel {

class PokerTally {
  public:
    explicit PokerTally(int m);  // the hand size, 2..8

    // The next `count` bytes of whole groups of m bytes (8 hands each); a
    // group may be split across calls.
    void add(const uint8_t* bytes, std::size_t count);
    // The last r (< m) bytes, after whole groups only: (8 * r) / m hands from
    // their first bits; the bits after them, fewer than m, are not used.
    void add_remainder(const uint8_t* bytes, std::size_t r);

    // `Freq`[v]: hands of value v, v = 0 .. 2^m - 1 (the rest are 0).
    std::array<int64_t, 256> counts() const;

  private:
    void add_hands(uint64_t bits, int hands, int width);
    void add_groups(const uint8_t* bytes, std::size_t groups);
    void add_pending(const uint8_t*& bytes, std::size_t& count);

    int m_;
    // Groups are counted by keys of `key_hands_` consecutive hands (a byte
    // when m divides 8), and the keys' hands are counted at the end.
    int key_hands_;
    int key_bits_;
    // Byte keys go round four tables, so that runs of equal bytes do not
    // wait on one counter; longer keys use the first.
    std::array<std::vector<uint32_t>, 4> key_counts_;
    std::array<int64_t, 256> hand_counts_{};
    std::array<uint8_t, 8> pending_{};  // the bytes of a group split across calls
    int pending_count_ = 0;
};

}  // namespace quarvel

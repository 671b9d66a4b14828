// Sequence complexity of a bit stream: the phrase count of its Lempel-Ziv
// type parse, computed from a suffix array instead of by scanning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarvel {

// The parse runs phrase by phrase so that a caller can poll between phrases.
// Positions are 1-based. The first bit is an uncounted phrase of its own; each
// following phrase is the longest earlier match (overlap allowed) plus one
// bit. A match that reaches the end of the stream ends the parse and counts
// one more; a stream that ends exactly at a phrase end gets one extra phrase
// starting at n + 1, which counts one more again when the last bit equals the
// first.
class SequenceComplexityParser {
  public:
    // Bits are taken most significant first. The bytes must stay alive while
    // the parser lives; they are read only by the constructor.
    SequenceComplexityParser(const uint8_t* bytes, int32_t nbits);

    // Starts the next phrase: false when the parse is complete; otherwise
    // count() and phrase_start() already include the new phrase.
    bool begin_phrase();
    // Finds where the phrase begun last ends. Call once after each true
    // begin_phrase().
    void finish_phrase();

    int32_t count() const { return count_; }         // `count`
    int32_t phrase_start() const { return j_; }      // `j`
    int32_t result() const { return count_ + kz_; }  // the final count, after completion

    // Peak bytes the parser allocates for nbits bits.
    static int64_t memory_needed(int32_t nbits);

  private:
    int32_t longest_previous_factor(int32_t p) const;
    int32_t common_prefix(int32_t p, int32_t q) const;
    int32_t nearest_earlier(int32_t rank, int32_t p, int direction) const;
    const std::vector<int32_t>& level(std::size_t l) const;  // sa_, then minima_
    bool bit(int32_t p) const;                               // s_(p+1), 0-based p

    int32_t n_;
    // The stream packed 64 bits a word, first bit in the top bit, zero padded.
    std::vector<uint64_t> words_;
    std::vector<int32_t> sa_;    // suffix array (0-based start positions)
    std::vector<int32_t> rank_;  // its inverse
    // Minima of 64-entry blocks of sa_, then of blocks of those, up to one entry.
    std::vector<std::vector<int32_t>> minima_;

    int32_t j_ = 1;
    int32_t k_ = 1;
    int32_t d_ = 0;
    int32_t count_ = 0;
    int32_t kz_ = 0;
};

}  // namespace quarvel

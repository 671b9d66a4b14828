// Linear complexity profile of a bit stream: Berlekamp-Massey on bit-packed
// 64-bit words, with the jump count and jump heights of the profile.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct LinearComplexityResult {
    int32_t complexity;               // L of the bits processed so far (`ir`)
    int32_t jumps;                    // `F`
    std::array<int32_t, 21> heights;  // `Freq`[h], h = 1..20 (heights above 20 at 20)
};

// The jump rule: ir = irold = 1 at the start; after bit j, ir = L_j; if j > 1
// and ir > irold, a jump of height min(ir - irold, 20); then irold = ir.
class LinearComplexityProfiler {
  public:
    // Bits are taken most significant first. The bytes must stay alive while
    // the profiler lives; they are read only by the constructor.
    LinearComplexityProfiler(const uint8_t* bytes, int32_t nbits);

    // Processes the bits up to j (1-based); j <= nbits. Earlier positions are
    // a no-op.
    void advance_to(int32_t j);
    int32_t position() const { return position_; }
    LinearComplexityResult result() const;

    // Bytes the profiler allocates for nbits bits (all buffers together).
    static int64_t memory_needed(int32_t nbits);

  private:
    void step();

    int32_t nbits_;
    int32_t position_ = 0;  // j: bits processed
    // The stream reversed: bit p of the packed words is s_(n-1-p) (0-based),
    // so the discrepancy of bit j reads a window starting at n-1-j.
    std::vector<uint64_t> reversed_;
    // Three polynomial buffers: the connection polynomial gx, the polynomial B
    // of hx = x^shift * B, and a spare. Coefficient i is bit i; each buffer
    // has one leading zero word so that shifted reads may look one word back.
    std::vector<uint64_t> storage_;
    uint64_t* gx_;
    uint64_t* bx_;
    uint64_t* spare_;
    int32_t gorder_ = 0;  // bound on deg gx
    int32_t border_ = 0;  // bound on deg B
    int32_t shift_ = 1;   // hx = x^shift * B, so `horder` = border_ + shift_
    int32_t m_ = 0;       // j - 2 L_j balance counter
    uint64_t b_ = 0;      // discrepancy of the next bit
    int32_t ir_ = 1;
    int32_t irold_ = 1;
    int32_t jumps_ = 0;
    std::array<int32_t, 21> heights_{};
};

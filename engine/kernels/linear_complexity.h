// Linear complexity profile of a bit stream, with the jump count and jump
// heights of the profile: Berlekamp-Massey on bit-packed 64-bit words for
// short streams and at every position, the partial quotients of the half-GCD
// (half_gcd.h) for long streams.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quarvel {

struct LinearComplexityResult {
    int32_t complexity;               // L of the bits processed so far (`ir`)
    int32_t jumps;                    // `F`
    std::array<int32_t, 21> heights;  // `Freq`[h], h = 1..20 (heights above 20 at 20)
};

// The jump rule: ir = irold = 1 at the start; after bit j, ir = L_j; if j > 1
// and ir > irold, a jump of height min(ir - irold, 20); then irold = ir. The
// height counted for a rise of L at bit j, 0 for none:
constexpr int8_t counted_height(int64_t j, int64_t rise) {
    return j > 1 && rise > 0 ? static_cast<int8_t>(std::min<int64_t>(rise, 20)) : 0;
}

// Told how many bits the profile has taken in, from time to time and at the
// end (while long products run, the same count again every 50 ms at least);
// false stops the profile.
using ProfileProgress = std::function<bool(int32_t bits)>;

// From this many bits on the profile comes from the partial quotients: below
// it the profiler is faster on this machine (bench/engine/complexity_bench).
constexpr int32_t kHalfGcdFromBits = 1 << 18;

// The profile of the first nbits bits (most significant first), by the
// method that is faster for that length. Empty when `progress` stopped it.
std::optional<LinearComplexityResult> linear_complexity_profile(const uint8_t* bytes, int32_t nbits,
                                                                const ProfileProgress& progress);

// Bytes linear_complexity_profile allocates for nbits bits, at most.
int64_t linear_complexity_memory(int32_t nbits);

// The result from the degrees of the stream's partial quotients, taken in
// order: quotient k of degree d_k is the rise of L from D_(k-1) to D_k at bit
// D_(k-1) + D_k.
class QuotientTally {
  public:
    void take(std::span<const int32_t> degrees);
    // The bit of the last jump taken.
    int32_t position() const { return static_cast<int32_t>(position_); }
    LinearComplexityResult result() const;

  private:
    int64_t complexity_ = 0;
    int64_t position_ = 0;
    int32_t jumps_ = 0;
    std::array<int32_t, 21> heights_{};
};

// Berlekamp-Massey, position by position.
//
// The bits are processed in blocks of up to 63. Within a block the connection
// polynomial gx and the auxiliary polynomial hx are kept as combinations of
// their values at the block's start with multipliers of degree below 64, so a
// bit costs a few word operations; the discrepancies of the block come from
// one carry-less product of each polynomial with the stream, and the
// multipliers are applied once at the block's end. A block is computed whole
// when the position enters it, and its L_j are handed out as the position
// moves on, so advancing bit by bit costs no more than advancing far.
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
    void compute_block();

    static constexpr int32_t kBlockSteps = 63;  // keeps every multiplier below degree 64

    int32_t nbits_;
    int32_t position_ = 0;  // j: bits processed
    int32_t ir_ = 1;        // at position_
    int32_t jumps_ = 0;
    std::array<int32_t, 21> heights_{};
    // The block computed last: L_j and the jump height (0: none) of its bits.
    int32_t block_start_ = 0;
    int32_t computed_ = 0;  // bits the polynomials have taken in
    std::array<int32_t, kBlockSteps> block_ir_{};
    std::array<int8_t, kBlockSteps> block_jump_{};
    // The stream, bit p of the packed words holding s_(p - 128) (0-based), so
    // that windows reaching before the first bit read zeros.
    std::vector<uint64_t> stream_;
    // gx and hx, coefficient i at bit i; words above `words_` are zero.
    std::vector<uint64_t> gx_;
    std::vector<uint64_t> hx_;
    int64_t words_ = 1;
    int32_t m_ = 0;      // j - 2 L_j balance counter, at computed_
    int32_t irold_ = 1;  // L at computed_
};

}  // namespace quarvel

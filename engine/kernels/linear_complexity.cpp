#include "engine/kernels/linear_complexity.h"

#include <algorithm>
#include <bit>

#include "engine/kernels/carryless.h"
#include "engine/kernels/half_gcd.h"

namespace quarvel {

namespace {

using namespace quarvel::carryless;

constexpr int kFrontBits = 128;  // zeros before the first stream bit

int64_t stream_words(int32_t nbits) {
    return (int64_t{nbits} + kFrontBits) / 64 + 4;
}

// Degrees reach nbits + 1; one more word takes the carry of a block's products.
int64_t polynomial_words(int32_t nbits) {
    return int64_t{nbits} / 64 + 3;
}

// Bits r .. r+63 of the word pair (lo, hi), for 0 <= r < 64.
inline uint64_t bits_from(uint64_t lo, uint64_t hi, int r) {
    return (lo >> r) | ((hi << 1) << (63 - r));
}

struct Discrepancies {
    uint64_t gx, hx;
};

// Bit t of each result is the coefficient of x^(j0 + t) in poly(x) * S(x), S
// the stream as a polynomial and poly gx or hx, for t < 64: the part of the
// discrepancy of stream bit j0 + t that poly contributes. Both polynomials
// have degree at most j0 + 1.
template <class Mul>
Discrepancies correlate(const uint64_t* gx, const uint64_t* hx, int64_t words,
                        const uint64_t* stream, int32_t j0) {
    // Word w of a polynomial meets the 127 stream bits from j0 - 64w - 63: the
    // window `cur` starting there and the window `next` 64 bits on. With p_w
    // the coefficients in word w, the result is bits 63.. of sum(p_w * cur_w)
    // plus bits 0.. of sum(p_w * next_w), moved up one.
    const int64_t start = int64_t{j0} - 63 + kFrontBits;
    const int64_t q0 = start >> 6;
    const int r = static_cast<int>(start & 63);
    uint64_t next = bits_from(stream[q0 + 1], stream[q0 + 2], r);
    typename Mul::Value g_low = Mul::zero(), g_high = Mul::zero();
    typename Mul::Value h_low = Mul::zero(), h_high = Mul::zero();
    for (int64_t w = 0; w < words; ++w) {
        const uint64_t cur = bits_from(stream[q0 - w], stream[q0 - w + 1], r);
        g_low = Mul::add(g_low, Mul::multiply(gx[w], cur));
        g_high = Mul::add(g_high, Mul::multiply(gx[w], next));
        h_low = Mul::add(h_low, Mul::multiply(hx[w], cur));
        h_high = Mul::add(h_high, Mul::multiply(hx[w], next));
        next = cur;
    }
    const auto fold = [](typename Mul::Value low, typename Mul::Value high) {
        return (Mul::low(low) >> 63) ^ ((Mul::high(low) ^ Mul::low(high)) << 1);
    };
    return {fold(g_low, g_high), fold(h_low, h_high)};
}

using Correlate = Discrepancies (*)(const uint64_t*, const uint64_t*, int64_t, const uint64_t*,
                                    int32_t);

// With the carry-less instruction when the processor has it.
Correlate correlate_kernel() {
#ifdef QUARVEL_CARRYLESS_INSTRUCTION
    if (has_instruction()) return correlate<HardwareMultiply>;
#endif
    return correlate<PortableMultiply>;
}

}  // namespace

LinearComplexityProfiler::LinearComplexityProfiler(const uint8_t* bytes, int32_t nbits)
    : nbits_(std::max(nbits, 0)),
      stream_(stream_words(nbits_), 0),
      gx_(polynomial_words(nbits_), 0),
      hx_(polynomial_words(nbits_), 0) {
    for (int32_t i = 0; i < nbits_; ++i) {
        if ((bytes[i >> 3] >> (7 - (i & 7))) & 1) {
            const int32_t p = i + kFrontBits;
            stream_[p >> 6] |= uint64_t{1} << (p & 63);
        }
    }
    gx_[0] = 1;  // gx = 1
    hx_[0] = 2;  // hx = x
}

int64_t LinearComplexityProfiler::memory_needed(int32_t nbits) {
    nbits = std::max(nbits, 0);
    return static_cast<int64_t>(sizeof(uint64_t)) *
           (stream_words(nbits) + 2 * polynomial_words(nbits));
}

void LinearComplexityProfiler::advance_to(int32_t j) {
    j = std::min(j, nbits_);
    while (position_ < j) {
        if (position_ == computed_) compute_block();
        const int32_t t = position_ - block_start_;
        ir_ = block_ir_[t];
        if (block_jump_[t] > 0) {
            ++jumps_;
            ++heights_[block_jump_[t]];
        }
        ++position_;
    }
}

void LinearComplexityProfiler::compute_block() {
    const int32_t j0 = computed_;
    const int32_t steps = std::min(kBlockSteps, nbits_ - j0);
    static const Correlate correlate_bits = correlate_kernel();
    const Discrepancies d = correlate_bits(gx_.data(), hx_.data(), words_, stream_.data(), j0);
    // gx = a gx0 + c hx0 and hx = e gx0 + f hx0, the block's start values gx0
    // and hx0; coefficient i of a factor at bit i.
    uint64_t a = 1, c = 0, e = 0, f = 1;
    // Bit u of from_gx (from_hx) is the discrepancy gx0 (hx0) gives bit t - u.
    uint64_t from_gx = 0, from_hx = 0;
    for (int32_t t = 0; t < steps; ++t) {
        from_gx = (from_gx << 1) | ((d.gx >> t) & 1);
        from_hx = (from_hx << 1) | ((d.hx >> t) & 1);
        const bool b = std::popcount((a & from_gx) ^ (c & from_hx)) & 1;
        if (b && m_ >= 0) {
            // gx = gx + hx; hx = x * (old gx)
            const uint64_t old_a = a, old_c = c;
            a ^= e;
            c ^= f;
            e = old_a << 1;
            f = old_c << 1;
            m_ = -m_;
        } else {
            if (b) {
                a ^= e;
                c ^= f;
            }
            e <<= 1;  // hx = x * hx
            f <<= 1;
            ++m_;
        }
        const int32_t j = j0 + t + 1;
        const auto ir = static_cast<int32_t>((int64_t{j} - m_ + 1) >> 1);  // floor(j/2 - m/2 + 1/2)
        block_ir_[t] = ir;
        block_jump_[t] = quarvel::counted_height(j, ir - irold_);
        irold_ = ir;
    }
    block_start_ = j0;
    computed_ = j0 + steps;
    combine(gx_.data(), hx_.data(), words_, a, c, e, f);
    ++words_;
    while (words_ > 1 && gx_[words_ - 1] == 0 && hx_[words_ - 1] == 0) --words_;
}

LinearComplexityResult LinearComplexityProfiler::result() const {
    return {ir_, jumps_, heights_};
}

void QuotientTally::take(std::span<const int32_t> degrees) {
    for (const int32_t d : degrees) {
        position_ = 2 * complexity_ + d;  // D_(k-1) + D_k
        complexity_ += d;
        if (const int8_t h = counted_height(position_, d)) {
            ++jumps_;
            ++heights_[h];
        }
    }
}

LinearComplexityResult QuotientTally::result() const {
    return {static_cast<int32_t>(complexity_), jumps_, heights_};
}

std::optional<LinearComplexityResult> linear_complexity_profile(const uint8_t* bytes, int32_t nbits,
                                                                const ProfileProgress& progress) {
    if (nbits < kHalfGcdFromBits) {
        constexpr int32_t kStride = 10 * 63;  // bits between reports
        LinearComplexityProfiler profiler(bytes, nbits);
        for (int32_t j = 0; j < nbits;) {
            j = std::min(nbits, j + kStride);
            profiler.advance_to(j);
            if (!progress(j)) return std::nullopt;
        }
        return profiler.result();
    }
    QuotientTally tally;
    const auto take = [&](std::span<const int32_t> degrees) {
        tally.take(degrees);
        return progress(tally.position());
    };
    if (!partial_quotient_degrees(bytes, nbits, take) || !progress(nbits)) return std::nullopt;
    return tally.result();
}

int64_t linear_complexity_memory(int32_t nbits) {
    return nbits < kHalfGcdFromBits ? LinearComplexityProfiler::memory_needed(nbits)
                                    : partial_quotients_memory(nbits);
}

}  // namespace quarvel

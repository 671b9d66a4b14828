#include "engine/kernels/linear_complexity.h"

#include <algorithm>
#include <bit>

namespace {

// Words of the reversed stream: the window of a discrepancy may read two
// words past the last bit.
int64_t stream_words(int32_t nbits) {
    return int64_t{nbits} / 64 + 3;
}

// Words of one polynomial buffer: degrees up to nbits, one leading zero word
// and one spare word for shifted reads.
int64_t polynomial_words(int32_t nbits) {
    return int64_t{nbits} / 64 + 3;
}

// Bits r .. r+63 of the word pair (lo, hi), for 0 <= r < 64.
inline uint64_t bits_from(uint64_t lo, uint64_t hi, int r) {
    return (lo >> r) | ((hi << 1) << (63 - r));
}

// Parity accumulator of g AND the stream window: XOR over i < count of
// g[i] & bits r.. of (s[i], s[i+1]).
[[gnu::target_clones("avx2", "default")]] uint64_t and_fold(const uint64_t* __restrict g,
                                                            const uint64_t* __restrict s, int r,
                                                            int64_t count) {
    uint64_t acc = 0;
    for (int64_t i = 0; i < count; ++i) acc ^= g[i] & bits_from(s[i], s[i + 1], r);
    return acc;
}

// dst[i] = g[i] XOR (b shifted up by rb bits)[i], for i < count, where b[-1]
// is readable; returns the parity accumulator of the new words AND the stream
// window, as and_fold does. dst may be g.
[[gnu::target_clones("avx2", "default")]] uint64_t xor_shifted_and_fold(
    uint64_t* dst, const uint64_t* g, const uint64_t* __restrict b, int rb,
    const uint64_t* __restrict s, int r, int64_t count) {
    uint64_t acc = 0;
    for (int64_t i = 0; i < count; ++i) {
        const uint64_t shifted = (b[i] << rb) | ((b[i - 1] >> 1) >> (63 - rb));
        const uint64_t v = g[i] ^ shifted;
        dst[i] = v;
        acc ^= v & bits_from(s[i], s[i + 1], r);
    }
    return acc;
}

}  // namespace

LinearComplexityProfiler::LinearComplexityProfiler(const uint8_t* bytes, int32_t nbits)
    : nbits_(std::max(nbits, 0)),
      reversed_(stream_words(nbits_), 0),
      storage_(3 * polynomial_words(nbits_), 0) {
    for (int32_t i = 0; i < nbits_; ++i) {
        if ((bytes[i >> 3] >> (7 - (i & 7))) & 1) {
            const int32_t p = nbits_ - 1 - i;
            reversed_[p >> 6] |= uint64_t{1} << (p & 63);
        }
    }
    const int64_t words = polynomial_words(nbits_);
    gx_ = storage_.data() + 1;
    bx_ = storage_.data() + words + 1;
    spare_ = storage_.data() + 2 * words + 1;
    gx_[0] = 1;  // gx = 1
    bx_[0] = 1;  // hx = x * 1
    if (nbits_ > 0) b_ = reversed_[(nbits_ - 1) >> 6] >> ((nbits_ - 1) & 63) & 1;
}

int64_t LinearComplexityProfiler::memory_needed(int32_t nbits) {
    nbits = std::max(nbits, 0);
    return static_cast<int64_t>(sizeof(uint64_t)) *
           (stream_words(nbits) + 3 * polynomial_words(nbits));
}

void LinearComplexityProfiler::advance_to(int32_t j) {
    j = std::min(j, nbits_);
    while (position_ < j) step();
}

void LinearComplexityProfiler::step() {
    const int32_t j = ++position_;
    // The discrepancy of bit j (0-based) pairs gx[i] with s_(j-i), which is
    // bit n-1-j+i of the reversed stream. After the last bit the window is
    // read at 0 and its result unused.
    const int32_t offset = j < nbits_ ? nbits_ - 1 - j : 0;
    const uint64_t* window = reversed_.data() + (offset >> 6);
    const int r = offset & 63;
    uint64_t acc;
    if (b_) {
        const int32_t t = gorder_;
        const int32_t new_gorder = std::max(gorder_, border_ + shift_);
        const int64_t words = new_gorder / 64 + 1;
        const int64_t low = shift_ / 64;  // words of gx that hx does not reach
        // With m >= 0 hx becomes x * (old gx), so the new gx goes to the spare buffer.
        uint64_t* dst = m_ >= 0 ? spare_ : gx_;
        if (dst != gx_) std::copy(gx_, gx_ + low, dst);
        acc = and_fold(gx_, window, r, low);
        acc ^= xor_shifted_and_fold(dst + low, gx_ + low, bx_, shift_ & 63, window + low, r,
                                    words - low);
        if (m_ >= 0) {
            spare_ = bx_;
            bx_ = gx_;
            gx_ = dst;
            border_ = t;
            shift_ = 1;
            m_ = -m_;
        } else {
            ++shift_;
            ++m_;
        }
        gorder_ = new_gorder;
    } else {
        acc = and_fold(gx_, window, r, gorder_ / 64 + 1);
        ++shift_;
        ++m_;
    }
    if (j < nbits_) b_ = std::popcount(acc) & 1;

    ir_ = (j - m_ + 1) >> 1;  // floor(j/2 - m/2 + 1/2)
    if (j > 1 && ir_ > irold_) {
        ++jumps_;
        ++heights_[std::min(ir_ - irold_, 20)];
    }
    irold_ = ir_;
}

LinearComplexityResult LinearComplexityProfiler::result() const {
    return {ir_, jumps_, heights_};
}

// Carry-less (GF(2)[x]) products of 64-bit words, and a 2 x 2 matrix of
// factors below degree 64 applied to a pair of long polynomials: the word
// operations of the Berlekamp-Massey profiler and of the half-GCD's base.
#pragma once

#include <cstdint>

// The PCLMULQDQ instruction serves when the processor has it. A build with
// QUARVEL_PORTABLE_CARRYLESS keeps to portable C++, so that its tests cover
// that path.
#if defined(__x86_64__) && !defined(QUARVEL_PORTABLE_CARRYLESS)
#define QUARVEL_CARRYLESS_INSTRUCTION 1
#include <immintrin.h>
#endif

namespace quarvel::carryless {

// 64 x 64 -> 128 bit products in portable C++: four bits of the second
// factor at a time.
struct PortableMultiply {
    struct Value {
        uint64_t lo, hi;
    };
    static Value multiply(uint64_t a, uint64_t b) {
        uint64_t lo_table[16], hi_table[16];
        lo_table[0] = hi_table[0] = 0;
        for (int bit = 0; bit < 4; ++bit) {
            const uint64_t lo = a << bit, hi = bit ? a >> (64 - bit) : 0;
            for (int u = 0; u < (1 << bit); ++u) {
                lo_table[(1 << bit) + u] = lo_table[u] ^ lo;
                hi_table[(1 << bit) + u] = hi_table[u] ^ hi;
            }
        }
        Value p{0, 0};
        for (int shift = 60; shift >= 0; shift -= 4) {
            const unsigned nibble = (b >> shift) & 15;
            p.hi = (p.hi << 4) | (p.lo >> 60);
            p.lo = (p.lo << 4) ^ lo_table[nibble];
            p.hi ^= hi_table[nibble];
        }
        return p;
    }
    static Value add(Value x, Value y) { return {x.lo ^ y.lo, x.hi ^ y.hi}; }
    static Value zero() { return {0, 0}; }
    static uint64_t low(Value x) { return x.lo; }
    static uint64_t high(Value x) { return x.hi; }
};

#ifdef QUARVEL_CARRYLESS_INSTRUCTION
// The same with the PCLMULQDQ instruction, written as assembly so that the
// loops around it stay ordinary functions (callers check the processor).
struct HardwareMultiply {
    using Value = __m128i;
    static Value multiply(uint64_t a, uint64_t b) {
        Value x = _mm_cvtsi64_si128(static_cast<long long>(a));
        const Value y = _mm_cvtsi64_si128(static_cast<long long>(b));
        asm("pclmulqdq $0, %1, %0" : "+x"(x) : "x"(y));
        return x;
    }
    static Value add(Value x, Value y) { return _mm_xor_si128(x, y); }
    static Value zero() { return _mm_setzero_si128(); }
    static uint64_t low(Value x) { return static_cast<uint64_t>(_mm_cvtsi128_si64(x)); }
    static uint64_t high(Value x) {
        return static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(x, x)));
    }
};
#endif

// True when the processor has the carry-less instruction (and the build may
// use it).
bool has_instruction();

// x' = a x + c y and y' = e x + f y in place over words + 1 words: the factors
// have degree below 64, so the products carry into one more word, which must
// exist.
void combine(uint64_t* x, uint64_t* y, int64_t words, uint64_t a, uint64_t c, uint64_t e,
             uint64_t f);

}  // namespace quarvel::carryless

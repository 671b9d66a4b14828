// The 512-bit vector forms of the kernels. On x86-64 processors with
// AVX-512 (F, BW, VL, VBMI2 and VPOPCNTDQ) the kernels count 8 words at a
// time; elsewhere, or when switched off, they count a word at a time. Both
// forms give the same counts.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#define QUARVEL_WIDE_VECTORS 1
// Marks a function that uses the wide instructions; call it only when
// wide_vectors() is true.
#define QUARVEL_WIDE \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2,avx512vpopcntdq")))
#include <immintrin.h>

#include <cstdint>

// Eight words of the bit stream, each with its first byte in the most
// significant position (as load_stream_word).
QUARVEL_WIDE inline __m512i load_stream_words(const uint8_t* bytes) {
    const __m512i reverse = _mm512_set_epi8(
        56, 57, 58, 59, 60, 61, 62, 63, 48, 49, 50, 51, 52, 53, 54, 55, 40, 41, 42, 43, 44, 45, 46,
        47, 32, 33, 34, 35, 36, 37, 38, 39, 24, 25, 26, 27, 28, 29, 30, 31, 16, 17, 18, 19, 20, 21,
        22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7);
    return _mm512_shuffle_epi8(_mm512_loadu_si512(bytes), reverse);
}

// The sum of the eight 64-bit lanes.
QUARVEL_WIDE inline int64_t lane_sum(__m512i lanes) {
    alignas(64) int64_t each[8];
    _mm512_store_si512(each, lanes);
    return each[0] + each[1] + each[2] + each[3] + each[4] + each[5] + each[6] + each[7];
}
#else
#define QUARVEL_WIDE_VECTORS 0
#define QUARVEL_WIDE
#endif

namespace quarvel {

// True when the processor has the wide instructions and they are not switched off.
bool wide_vectors();
// Switches the wide forms off (false) or back on where the processor has
// them; the tests check both forms.
void use_wide_vectors(bool on);

}  // namespace quarvel

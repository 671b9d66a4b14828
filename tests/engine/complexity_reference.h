// The literal one-byte-per-bit forms of the two complexity algorithms, kept
// as the reference the kernels are checked and measured against.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/engine/complexity_streams.h"

namespace quarvel {

// Both functions take a stream with one byte per bit and return their result in a plain record,
// sharing no state. The linear profile holds a current polynomial gx and an older one hx, corrects
// gx when the discrepancy b found in the step before is 1, and turns j and m into the complexity
// after each bit. The phrase parse tries earlier starts iii against the text at j, takes the
// longest match plus one bit as the next phrase, and counts a phrase cut off by the end.
struct LiteralProfile {
    std::vector<int32_t> complexity;  // L_1 ... L_n
    int32_t jumps = 0;                // F
    std::array<int32_t, 21> heights{};
};

// Berlekamp-Massey with gx, hx, temp, m and b, each coefficient a byte.
inline LiteralProfile literal_linear_profile(const Bits& stream) {
    const int32_t n = static_cast<int32_t>(stream.size());
    Bits GP(stream);
    // The added zero lets b read GP[0] even when the stream is empty.
    GP.push_back(0);
    Bits gx(n + 2, 0), hx(n + 2, 0), temp(n + 2, 0);
    gx[0] = 1;
    hx[1] = 1;
    int32_t gorder = 0, horder = 1, m = 0;
    int8_t b = GP[0];
    int32_t ir = 1, irold = 1;
    LiteralProfile out;
    for (int32_t j = 1; j <= n; ++j) {
        // The old gx is saved before the XOR changes it, because a jump stores it, shifted by one,
        // in hx.
        std::copy(gx.begin(), gx.begin() + gorder + 1, temp.begin());
        const int32_t t = gorder;
        if (b == 1) {
            gorder = std::max(gorder, horder);
            for (int32_t i = 0; i <= horder; ++i) gx[i] ^= hx[i];
        }
        if (b == 1 && m >= 0) {
            for (int32_t i = 0; i <= t; ++i) hx[i + 1] = temp[i];
            for (int32_t i = t + 2; i <= horder; ++i) hx[i] = 0;
            horder = t + 1;
            m = -m;
        } else {
            // Goes downwards so that no coefficient is overwritten before it has moved.
            for (int32_t i = horder; i >= 0; --i) hx[i + 1] = hx[i];
            horder = horder + 1;
            m = m + 1;
        }
        hx[0] = 0;
        if (j < n) {
            int32_t sum = 0;
            for (int32_t i = 0; i <= j; ++i) sum += gx[i] & GP[j - i];
            b = static_cast<int8_t>(sum % 2);
        }
        // Rounds (j - m) / 2 up. For the stream 01, m is 1 after the first bit, giving 0, and -1
        // after the second, giving 3 / 2 + 0.5 = 2.
        const float r = static_cast<float>(j - m) / 2 + 0.5f;
        ir = static_cast<int32_t>(std::floor(r));
        out.complexity.push_back(ir);
        if (j > 1 && ir > irold) {
            // Heights above 20 share the last entry.
            const int32_t jump = std::min(ir - irold, 20);
            ++out.jumps;
            ++out.heights[jump];
        }
        irold = ir;
    }
    return out;
}

struct LiteralParse {
    int32_t count = 0;            // the final count, step 24 included
    std::vector<int32_t> starts;  // j after each new phrase (step 13)
};

// The phrase parse with j, k, iii, kt, ki, kz and d, bits s_1 ... s_n.
inline LiteralParse literal_sequence_parse(const Bits& stream) {
    const int32_t n = static_cast<int32_t>(stream.size());
    const auto s = [&](int32_t q) { return static_cast<int16_t>(stream[q - 1]); };
    int32_t count = 0, d = 0, j = 1, k = 1, kz = 0;
    LiteralParse out;
    while (!(j > n || d > n)) {
        j = j + k;
        k = 1;
        int32_t iii = 1, ki = 0, kt = 1;
        kz = 0;
        ++count;
        out.starts.push_back(j);
        int16_t a = j > n ? s(n) : s(j);
        do {
            const int16_t b = s(iii + k - 1);
            if (a == b) {
                if (j + k > n) {
                    kz = 1;
                    k = std::max(k, kt) + 1;
                } else {
                    a = s(j + k);
                    k = k + 1;
                    ki = 0;
                }
            } else {
                iii = iii + 1;
                kt = std::max(kt, k);
                ki = 1;
                if (j <= n) a = s(j);
            }
            d = j + k - 1;
            if (ki == 1) k = 1;
        } while (iii != j && d <= n);
        if (kz != 1) {
            k = std::max(k, kt);
            d = j + k - 1;
        }
    }
    // The stream 00 ends inside its second phrase: starts holds one entry, but count becomes 2.
    if (kz == 1) ++count;
    out.count = count;
    return out;
}

}  // namespace quarvel

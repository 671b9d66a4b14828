// Ones of the bit stream and of its first two binary derivatives, counted
// block by block: the counts carry the last two bits of the previous block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quarvel {

struct DerivativeCounts {
    int64_t ones[3] = {};   // the stream, its first and its second derivative
    int64_t bits = 0;       // stream bits taken so far
    uint8_t last_bits = 0;  // the last two stream bits, the latest in bit 0
};

// Adds `count` bytes (8 bits each, most significant first) to `counts`. The
// first derivative starts at the second bit of the stream (s[t] XOR s[t-1]),
// the second at the third (s[t] XOR s[t-2]).
void count_derivatives(DerivativeCounts& counts, const uint8_t* bytes, std::size_t count);

}  // namespace quarvel

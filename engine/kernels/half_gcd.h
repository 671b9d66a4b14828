// The partial quotients of a bit stream's continued fraction, found by a
// half-GCD over GF(2)[x] with gf2x's products: the jumps of the stream's
// linear complexity profile in O(M(n) log n) instead of Berlekamp-Massey's
// O(n^2).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace quarvel {

// Where the half-GCD changes method, in bits of quotient degree.
struct HalfGcdSizes {
    int64_t base = 4096;    // budgets up to this go to the word-level Euclid
    int64_t newton = 1024;  // quotients of at least this degree come from a Newton inverse
};

// Receives partial quotient degrees, in order, some at a time, and also none
// (or the ones found since) between the pieces of large products and every
// 50 ms while they run, so that the caller can poll; false stops.
using QuotientDegrees = std::function<bool(std::span<const int32_t> degrees)>;

// The stream s_0 ... s_(n-1) (bytes, most significant bit first) as the
// series s_0 x^-1 + s_1 x^-2 + ... has partial quotients of degrees d_1, d_2,
// ...; with D_k = d_1 + ... + d_k, the linear complexity profile rises from
// D_(k-1) to D_k at bit D_(k-1) + D_k. Hands `take` the degrees of the
// quotients whose bit is at most n. False when `take` stopped it.
bool partial_quotient_degrees(const uint8_t* bytes, int32_t nbits, const QuotientDegrees& take,
                              const HalfGcdSizes& sizes = {});

// Bytes the expansion allocates for nbits bits, at most.
int64_t partial_quotients_memory(int32_t nbits);

}  // namespace quarvel

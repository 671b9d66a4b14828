// How many bits the two complexity tests take: from the number typed (or set
// by the fast track) in numberbuffer, the file length and the memory.
#pragma once

#include <cstdint>

namespace quarvel {

// numberbuffer's value (empty: 0); 0 means the whole file (8 * filesize);
// then raised to `minimum` and lowered to 8 * filesize.
int32_t requested_bits(int32_t minimum);

// The fewest bits either complexity test takes, in whole bytes (its minimum
// request of 96 or 100 bits rounded down to whole bytes).
constexpr int32_t kFewestComplexityBits = 96;

// The most bits, in whole bytes and at most `n`, whose memory (`need` of the
// kernel, plus the bytes of the stream the test holds) fits in the available
// memory less `reserve` bytes, rounded down to a multiple of 100.
int32_t bits_that_fit(int32_t n, int64_t reserve, int64_t (*need)(int32_t nbits));

// A complexity run for which not even the fewest bits fit in memory: prints
// why, waits for a key and abandons the run (returntomenu). True when `fit`
// is too small.
bool too_little_memory(int32_t fit);

}  // namespace quarvel

// How many bits the two complexity tests take: from the number typed (or set
// by the fast track) in numberbuffer, the file length and the memory.
#pragma once

#include <cstdint>

#include "engine/test_table.h"

namespace quarvel {

// numberbuffer's value (empty: 0); 0 means the whole file (8 * filesize);
// then raised to `minimum` and lowered to 8 * filesize.
int32_t requested_bits(int32_t minimum);

// The fewest bits either complexity test takes, in whole bytes (its minimum
// request of 96 or 100 bits rounded down to whole bytes).
constexpr int32_t kFewestComplexityBits = 96;

// The memory the complexity test `id` needs to test `nbits` bits (a whole
// number of bytes): its kernel's working memory, the bytes of the stream it
// holds and a small reserve. 0 for the other tests.
int64_t complexity_memory(TestId id, int32_t nbits);

// The most bits, in whole bytes and at most `n`, whose complexity_memory fits
// in the available memory rounded down to a multiple of 100.
int32_t bits_that_fit(TestId id, int32_t n);

// A complexity run for which not even the fewest bits fit in memory: prints
// why, waits for a key and abandons the run (returntomenu). True when `fit`
// is too small.
bool too_little_memory(int32_t fit);

}  // namespace quarvel

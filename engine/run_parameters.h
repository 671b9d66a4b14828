// What a run is asked to do besides its test and data: the bits to test and
// the test's own parameter, with the bounds and sizes that decide which
// parameters a file allows. The fast track and the command line both set a
// run's program state from one RunParameters.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/test_table.h"

namespace quarvel {

struct ProgramState;

struct RunParameters {
    int32_t bits = 0;  // bits to test (the complexity tests: 0 is the whole file;
                       // the Universal test reads the whole file)
    int hand = 8;      // the Poker test's hand size
    int block = 0;     // the Universal test's block length
};

// The Universal test's block lengths: the dialogs offer 3 to 10, the
// expected values are known up to 16.
constexpr int kSmallestBlock = 3;
constexpr int kLargestOfferedBlock = 10;
constexpr int kLargestKnownBlock = 16;

// Bytes a file must hold for the Universal test with block length L:
// 1010 * 2^L * L / 8.
constexpr int64_t universal_minimum_bytes(int L) {
    return 1010 * (int64_t{1} << L) * L / 8;
}

// The block lengths from 3 to `largest` that a file of `size` bytes allows,
// in ascending order.
std::vector<int> allowed_block_lengths(int64_t size, int largest = kLargestOfferedBlock);

// The largest of them, or 0 when the file allows none.
int largest_block(int64_t size, int largest = kLargestOfferedBlock);

// The fewest bytes a file must hold for test `id` (Universal: with block
// length `block`): the main menu's minimum, at least one byte, and for the
// Runs test the six bytes it raises a shorter request to.
int64_t minimum_bytes(TestId id, int block);

// Sets what test `id` reads of `state` before a fast-track run.
void apply_parameters(TestId id, const RunParameters& parameters, ProgramState& state);

}  // namespace quarvel

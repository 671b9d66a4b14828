/*
 * Decides from a file's size which Universal block lengths it allows and how many bytes a test
 * needs, and copies a run's request into the program state. Both size checks rest on
 * universal_minimum_bytes, so they agree on the limit.
 */
#include "engine/run_parameters.h"

#include <algorithm>
#include <cstdio>

#include "state/program_state.h"

namespace quarvel {

namespace {
// The Runs test raises a shorter request to 48 bits.
constexpr int64_t kRunsMinimumBytes = 6;
}  // namespace

std::vector<int> allowed_block_lengths(int64_t size, int largest) {
    std::vector<int> lengths;
    // With 5000 bytes, L = 3 needs 3030 and is kept, while L = 4 needs 8080 and is not, so the
    // list is {3}.
    for (int L = kSmallestBlock; L <= largest; ++L)
        if (size >= universal_minimum_bytes(L)) lengths.push_back(L);
    return lengths;
}

int largest_block(int64_t size, int largest) {
    const std::vector<int> lengths = allowed_block_lengths(size, largest);
    // The list ascends, so its last entry is the largest.
    return lengths.empty() ? 0 : lengths.back();
}

int64_t minimum_bytes(TestId id, int block) {
    if (id == TestId::Universal) return universal_minimum_bytes(block);
    int64_t minimum = std::max<int64_t>(test_info(id).minimum_file_size, 1);
    if (id == TestId::Runs) minimum = std::max(minimum, kRunsMinimumBytes);
    return minimum;
}

void apply_parameters(TestId id, const RunParameters& parameters, ProgramState& state) {
    // The Universal test reads the whole file.
    if (id != TestId::Universal) {
        state.n = parameters.bits;
        // Rounds down to whole bytes: 1003 bits give N = 125, while n stays 1003.
        state.N = parameters.bits / 8;
        state.current_bitsize = parameters.bits;
    }
    switch (test_info(id).parameter.kind) {
        case ParameterKind::HandSize:
            state.m = static_cast<int16_t>(parameters.hand);
            break;
        case ParameterKind::BlockLength:
            state.blocksize = static_cast<int16_t>(parameters.block);
            break;
        case ParameterKind::None:
            break;
    }
    if (is_complexity_test(id))
        std::snprintf(state.numberbuffer, sizeof state.numberbuffer, "%d", parameters.bits);
}

}  // namespace quarvel

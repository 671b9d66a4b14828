#include "engine/kernels/universal_statistic.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/kernels/words.h"

namespace quarvel {

namespace {

// log2 of the distances that occur most, computed once; the same values as
// std::log2, so the sum does not depend on the table.
constexpr int64_t kTabulated = 1 << 16;

const std::vector<double>& log2_table() {
    static const std::vector<double> table = [] {
        std::vector<double> t(kTabulated);
        for (int64_t d = 1; d < kTabulated; ++d) t[d] = std::log2(static_cast<double>(d));
        return t;
    }();
    return table;
}

// The value of block k of L bits from bit 0 of `bytes`, a bit at a time.
template <int L>
uint32_t block_value(const uint8_t* bytes, int64_t k) {
    uint32_t v = 0;
    for (int64_t b = k * L; b < (k + 1) * L; ++b)
        v = (v << 1) | ((bytes[b / 8] >> (7 - b % 8)) & 1u);
    return v;
}

// Records blocks [0, count) of `bytes` (which holds exactly the bytes they
// touch) as blocks first, first + 1, ...; testing, adds to `sum`, one at a
// time, log2 of each block's distance back to the last block of its value.
template <int L, bool testing>
void record_blocks(const uint8_t* bytes, int64_t count, int64_t first, int64_t* last, double& sum) {
    const double* log2_of = log2_table().data();
    double s = sum;
    auto take = [&](uint32_t v, int64_t k) {
        if constexpr (testing) {
            const int64_t distance = first + k - last[v];
            s += distance < kTabulated ? log2_of[distance]
                                       : std::log2(static_cast<double>(distance));
        }
        last[v] = first + k;
    };
    // Several blocks from each 8-byte load (the bytes are read once, apart
    // from the table's stores), while 8 bytes are there.
    constexpr int64_t kPerLoad = L == 8 ? 8 : 57 / L;
    const int64_t held = (count * L + 7) / 8;
    int64_t k = 0;
    for (; k + kPerLoad <= count && (k * L) / 8 + 8 <= held; k += kPerLoad) {
        const uint64_t word = load_stream_word(bytes + (k * L) / 8) << ((k * L) % 8);
#pragma GCC unroll 19
        for (int64_t j = 0; j < kPerLoad; ++j)
            take(static_cast<uint32_t>((word << (j * L)) >> (64 - L)), k + j);
    }
    for (; k < count; ++k) take(block_value<L>(bytes, k), k);
    sum = s;
}

using RecordBlocks = void (*)(const uint8_t*, int64_t, int64_t, int64_t*, double&);

// record_blocks<L, testing> for L = 1 .. 16.
template <bool testing, int... Ls>
RecordBlocks record_blocks_for(int L, std::integer_sequence<int, Ls...>) {
    RecordBlocks chosen = nullptr;
    ((L == Ls + 1 ? (chosen = record_blocks<Ls + 1, testing>, 0) : 0), ...);
    return chosen;
}

}  // namespace

UniversalScan::UniversalScan(int L) : L_(L), last_(std::size_t{1} << L, 0) {
    log2_table();
}

void UniversalScan::initialize(const uint8_t* bytes, int64_t first_block, int64_t blocks) {
    double unused = 0;
    record_blocks_for<false>(L_, std::make_integer_sequence<int, 16>{})(bytes, blocks, first_block,
                                                                        last_.data(), unused);
}

void UniversalScan::test(const uint8_t* bytes, int64_t first_block, int64_t blocks) {
    record_blocks_for<true>(L_, std::make_integer_sequence<int, 16>{})(bytes, blocks, first_block,
                                                                       last_.data(), sum_);
}

}  // namespace quarvel

#include "engine/kernels/universal_statistic.h"

#include <cmath>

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

}  // namespace

UniversalScan::UniversalScan(int L) : L_(L), last_(std::size_t{1} << L, 0) {
    log2_table();
}

template <bool testing>
void UniversalScan::scan(const uint8_t* bytes, int64_t first_block, int64_t blocks) {
    const double* log2_of = log2_table().data();
    int64_t* last = last_.data();
    double sum = sum_;
    auto take = [&](uint32_t value, int64_t index) {
        if constexpr (testing) {
            int64_t distance = index - last[value];
            sum += distance < kTabulated ? log2_of[distance]
                                         : std::log2(static_cast<double>(distance));
        }
        last[value] = index;
    };
    if (L_ == 8) {
        for (int64_t b = 0; b < blocks; ++b) take(bytes[b], first_block + b);
    } else {
        const uint32_t mask = (uint32_t{1} << L_) - 1;
        uint64_t pending = 0;  // bits read but not yet used, right-aligned
        int held = 0;
        for (int64_t b = 0; b < blocks; ++b) {
            while (held < L_) {
                pending = (pending << 8) | *bytes++;
                held += 8;
            }
            held -= L_;
            take(static_cast<uint32_t>(pending >> held) & mask, first_block + b);
        }
    }
    sum_ = sum;
}

void UniversalScan::initialize(const uint8_t* bytes, int64_t first_block, int64_t blocks) {
    scan<false>(bytes, first_block, blocks);
}

void UniversalScan::test(const uint8_t* bytes, int64_t first_block, int64_t blocks) {
    scan<true>(bytes, first_block, blocks);
}

#include "engine/kernels/change_point.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "engine/kernels/count_ones.h"
#include "engine/kernels/words.h"

namespace quarvel {

ChangePointScanner::ChangePointScanner(int64_t n, int64_t n1)
    : n_(n), n1_(n1), step_(std::max(std::llabs(n - n1), std::llabs(n1))) {
    for (int value = 0; value < 256; ++value) {
        ByteCourse c{};
        int64_t g = 0;
        for (int k = 1; k <= 8; ++k) {
            g += ((value >> (8 - k)) & 1) ? n_ - n1_ : -n1_;
            if (k == 1 || g > c.high) c.high = g, c.high_at = static_cast<int8_t>(k);
            if (k == 1 || g < c.low) c.low = g, c.low_at = static_cast<int8_t>(k);
        }
        course_[value] = c;
    }
}

void ChangePointScanner::scan_byte(uint8_t byte) {
    const ByteCourse& c = course_[byte];
    int64_t above = departure_ + c.high;    // |.| at high_at when positive
    int64_t below = -(departure_ + c.low);  // |.| at low_at when positive
    int64_t best = std::max(above, below);
    if (best > result_.max) {
        // Of equal values the earlier position is the one kept.
        int k = above > below   ? c.high_at
                : below > above ? c.low_at
                                : std::min(c.high_at, c.low_at);
        result_.max = best;
        result_.change = t_ + k;
        result_.ones = t1_ + std::popcount(static_cast<unsigned>(byte >> (8 - k)));
    }
    int ones = std::popcount(static_cast<unsigned>(byte));
    departure_ += n_ * ones - n1_ * 8;
    t_ += 8;
    t1_ += ones;
}

QUARVEL_POPCOUNT_CLONES
void ChangePointScanner::scan(const uint8_t* bytes, std::size_t count) {
    std::size_t i = 0;
    while (i < count) {
        // Within b bits the departure moves at most b steps: a stretch that
        // cannot pass the largest one so far needs only its ones.
        const int64_t room = result_.max - std::llabs(departure_);
        const std::size_t skip =
            room <= 0 ? 0 : std::min<std::size_t>(count - i, room / (8 * step_));
        if (skip >= 8) {
            const int64_t ones = count_ones(bytes + i, skip);
            departure_ += n_ * ones - n1_ * 8 * static_cast<int64_t>(skip);
            t_ += 8 * static_cast<int64_t>(skip);
            t1_ += ones;
            i += skip;
            continue;
        }
        for (const std::size_t end = std::min(count, i + 8); i < end; ++i) scan_byte(bytes[i]);
    }
}

double change_point_probability(double Num) {
    if (Num >= 87.49) return 0;
    // Below 0.05 the tail differs from 1 by less than 1e-20, and the
    // alternating series would need many terms to say so.
    if (Num <= 0.05) return 1;
    double sum = 0;
    for (int k = 1;; ++k) {
        double term = 2 * std::exp(-static_cast<double>(k) * k * Num);
        if (k % 2 == 0) term = -term;
        if (sum + term == sum) break;
        sum += term;
    }
    return std::clamp(sum, 0.0, 1.0);
}

}  // namespace quarvel

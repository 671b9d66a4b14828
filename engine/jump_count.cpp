#include "engine/jump_count.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace quarvel {

namespace {

// For a random stream the profile is a renewal process in the balance
// m_j = j - 2 L_j of Berlekamp-Massey, each discrepancy being 1 with
// probability 1/2 whatever came before. From m = 0 the first discrepancy, at
// the h-th bit (P = 2^-h), lifts L by h and sets m = -h; m then climbs back to
// 0 in h bits whatever they are. So the cycles are independent, of 2h bits,
// and the jump of a cycle starting at bit t rises L_(t+h). The rise of L_1
// (t = 0, h = 1) is not counted.
//
// renewal[t][f]: the probability that a cycle starts at bit t (t even) after
// f counted jumps. Cycles of more than 2 * kLongest bits have probability
// below 2^-64 and are left out.
constexpr int kLongest = 64;

std::vector<double> distribution(int64_t n) {
    const int64_t most = n / 2 + 1;
    // A window over the starts of the last kLongest cycles.
    std::vector<std::vector<double>> window(kLongest + 1, std::vector<double>(most + 1));
    std::vector<double> result(most + 1);
    for (int64_t t = 0; t <= n; t += 2) {
        std::vector<double>& here = window[(t / 2) % (kLongest + 1)];
        std::fill(here.begin(), here.end(), 0.0);
        if (t == 0) here[0] = 1;
        for (int64_t h = 1; h <= kLongest && 2 * h <= t; ++h) {
            const int64_t start = t - 2 * h;
            const std::vector<double>& from = window[(start / 2) % (kLongest + 1)];
            const double weight = std::ldexp(1.0, static_cast<int>(-h));
            const int counted = start == 0 && h == 1 ? 0 : 1;
            for (int64_t f = 0; f <= start / 2; ++f) here[f + counted] += weight * from[f];
        }
        // The cycle under way at bit n: h > (n - t) / 2; its jump is within
        // the stream when h <= n - t.
        const int64_t rest = n - t;
        const double out = std::ldexp(1.0, static_cast<int>(-rest));
        const double in = std::ldexp(1.0, static_cast<int>(-(rest / 2))) - out;
        const int counted = t == 0 && rest == 1 ? 0 : 1;
        for (int64_t f = 0; f <= t / 2; ++f) {
            if (here[f] == 0) continue;
            result[f] += out * here[f];
            if (f + counted <= most) result[f + counted] += in * here[f];
        }
    }
    while (result.size() > 1 && result.back() == 0) result.pop_back();
    return result;
}

}  // namespace

std::vector<double> jump_count_distribution(int64_t n) {
    static std::map<int64_t, std::vector<double>> known;
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = known.find(n);
    if (it == known.end()) it = known.emplace(n, distribution(n)).first;
    return it->second;
}

JumpCountMoments jump_count_moments(int64_t n) {
    // The renewal count's mean and variance grow by the inverse of the
    // cycles' mean (4 bits) and by their variance over the mean cubed (8 / 64)
    // a bit; the constants are those of the exact distribution, which the
    // tests compare for every n up to kExactJumpCountBits.
    const double bits = static_cast<double>(n);
    if (n % 2 == 0) return {bits / 4 - 1.0 / 6, bits / 8 - 17.0 / 36};
    return {bits / 4 - 1.0 / 12, bits / 8 - 3.0 / 8};
}

double jump_count_probability(int64_t n, int64_t F) {
    double below, at;
    if (n <= kExactJumpCountBits) {
        const std::vector<double> p = jump_count_distribution(n);
        below = 0;
        for (int64_t f = 0; f < F && f < static_cast<int64_t>(p.size()); ++f) below += p[f];
        at = F < static_cast<int64_t>(p.size()) ? p[F] : 0;
    } else {
        const JumpCountMoments m = jump_count_moments(n);
        below = 0.5 * std::erfc((m.mean - static_cast<double>(F)) / std::sqrt(2 * m.variance));
        at = 0;
    }
    const double above = std::max(0.0, 1 - below - at);
    return std::min(1.0, 2 * (std::min(below, above) + at / 2));
}

}  // namespace quarvel

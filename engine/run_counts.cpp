#include "engine/run_counts.h"

#include <bit>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "engine/quadratic_form.h"

namespace quarvel {

namespace {

// The event "a run of value b and length L (or, for the top length, at least
// L) starts at bit s" fixes bits s - 1 (to 1 - b, when s > 0), s ... s + L - 1
// (to b) and, below the top length, s + L (to 1 - b, when s + L < n). It has
// probability 2^-(bits fixed); two events are independent unless the bits they
// fix meet, and then they occur together with probability 2^-(bits fixed by
// either) when they agree on the bits they share, else never. The covariance
// of two counts is the sum over their events' pairs of P(both) - P(one) P(other).
struct Event {
    int64_t start = 0, low = 0, high = -1;  // the run's first bit; the bits fixed
    int b = 0, length = 0;
    bool valid() const { return high >= low; }
    // The bits fixed and those fixed to 1, from bit `base` on.
    std::pair<uint64_t, uint64_t> masks(int64_t base) const {
        uint64_t fixed = 0, ones = 0;
        for (int64_t i = low; i <= high; ++i) {
            const bool inside = i >= start && i < start + length;
            const uint64_t bit = uint64_t{1} << (i - base);
            fixed |= bit;
            if ((inside ? b : 1 - b) == 1) ones |= bit;
        }
        return {fixed, ones};
    }
};

Event event(int64_t n, int top, int cell, int64_t s) {
    Event e;
    e.start = s;
    e.b = cell / top;
    e.length = cell % top + 1;
    if (s + e.length > n) return e;
    const bool closed = e.length < top && s + e.length < n;
    e.low = s > 0 ? s - 1 : s;
    e.high = s + e.length - 1 + (closed ? 1 : 0);
    return e;
}

}  // namespace

std::vector<double> run_count_covariance_by_events(int64_t n, int top) {
    const int cells = 2 * top;
    std::vector<double> cov(static_cast<std::size_t>(cells * cells));
    for (int c = 0; c < cells; ++c)
        for (int64_t s = 0; s < n; ++s) {
            const Event one = event(n, top, c, s);
            if (!one.valid()) continue;
            const int64_t width1 = one.high - one.low + 1;
            for (int d = 0; d < cells; ++d)
                for (int64_t t = std::max<int64_t>(0, one.low - top - 1); t <= one.high + 1; ++t) {
                    const Event other = event(n, top, d, t);
                    if (!other.valid() || other.high < one.low || other.low > one.high) continue;
                    const int64_t base = std::min(one.low, other.low);
                    const auto [f1, v1] = one.masks(base);
                    const auto [f2, v2] = other.masks(base);
                    const int64_t width2 = other.high - other.low + 1;
                    const double product = std::ldexp(1.0, static_cast<int>(-(width1 + width2)));
                    const double both =
                        ((v1 ^ v2) & f1 & f2) != 0 ? 0 : std::ldexp(1.0, -std::popcount(f1 | f2));
                    cov[static_cast<std::size_t>(c * cells + d)] += both - product;
                }
        }
    return cov;
}

namespace {

// From this length on, one more bit adds the same to every covariance: no
// pair of events reaches both ends of the stream (from 2 top + 4 on already).
int64_t affine_from(int top) {
    return 4 * int64_t{top} + 16;
}

}  // namespace

std::vector<double> run_count_covariance(int64_t n, int top) {
    const int64_t base = affine_from(top);
    if (n <= base + 1) return run_count_covariance_by_events(n, top);
    static std::map<int, std::pair<std::vector<double>, std::vector<double>>> known;
    static std::mutex guard;
    std::unique_lock<std::mutex> lock(guard);
    auto it = known.find(top);
    if (it == known.end())
        it = known
                 .emplace(top, std::pair{run_count_covariance_by_events(base, top),
                                         run_count_covariance_by_events(base + 1, top)})
                 .first;
    const auto& [at, next] = it->second;
    std::vector<double> cov(at.size());
    const double more = static_cast<double>(n - base);
    for (std::size_t i = 0; i < cov.size(); ++i) cov[i] = at[i] + more * (next[i] - at[i]);
    return cov;
}

// The counts are close to normal with the covariance above and means equal
// to the expected counts the statistic uses (up to their rounding to float),
// so X is close to a quadratic form in normal variables: sum of lambda_j
// times chi-square(1) variables, lambda_j the eigenvalues of
// D^(-1/2) Sigma D^(-1/2) with D the expected counts (Imhof 1961). As a
// chi-square with 2 (top - 1) degrees of freedom its mean would be 0.5 and
// its variance 8 % too small at 24 800 bits: the counts are dependent.
double runs_probability(int64_t n, std::span<const float> expected, double chi) {
    // The weights of the runs of one length and expectation are kept: every
    // file of a size shares them.
    static std::map<std::pair<int64_t, std::vector<float>>, std::vector<double>> known;
    static std::mutex guard;
    std::pair<int64_t, std::vector<float>> key{n, {expected.begin(), expected.end()}};
    std::unique_lock<std::mutex> lock(guard);
    auto it = known.find(key);
    if (it == known.end()) {
        lock.unlock();
        const int top = static_cast<int>(expected.size());
        const int cells = 2 * top;
        std::vector<double> m = run_count_covariance(n, top);
        for (int c = 0; c < cells; ++c)
            for (int d = 0; d < cells; ++d)
                m[static_cast<std::size_t>(c * cells + d)] /=
                    std::sqrt(double{expected[static_cast<std::size_t>(c % top)]} *
                              double{expected[static_cast<std::size_t>(d % top)]});
        std::vector<double> weights = symmetric_eigenvalues(std::move(m), cells);
        lock.lock();
        if (known.size() >= 256) known.clear();
        it = known.emplace(std::move(key), std::move(weights)).first;
    }
    const std::vector<double> weights = it->second;
    lock.unlock();
    return weighted_chi_square_tail(weights, chi);
}

}  // namespace quarvel

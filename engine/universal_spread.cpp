#include "engine/universal_spread.h"

#include <array>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

namespace quarvel {

namespace {

// With p = 2^-L, q = 1 - p, r = 1 - 2p and f(i) = log2 i, the distance A_n
// back to the previous block of the same value has P(A_n = i) = p q^(i-1).
// For k >= 1, A_(n+k) <= k depends only on the blocks after n, so the pair is
// dependent only through A_(n+k) = k + d with d >= 1: block n + k last occurred
// at n - d, before block n, whose value differs. Counting the blocks that must
// differ from one or both values,
//   P(A_n = i, A_(n+k) = k + d) = q^k g(i, d),
//   g(i, d) = p^2 r^(i-1) q^(d-i-1) (i < d),  p^2 r^(d-1) q^(i-d-1) (i > d),  0 (i = d),
// and since P(A_(n+k) = k + d) = q^k P(A = d),
//   c_k = q^k sum_d f(k + d) u(d),  u(d) = sum_i g(i, d) f(i) - E f(A) P(A = d).
// The variance of the sum of K distances is K Var f + 2 sum_(k<K) (K - k) c_k,
// which for K much longer than 2^L is K (Var f + 2 sum c_k) - 2 sum k c_k.
// The sums run over d up to 64 * 2^L, where q^d < e^-64; the early test
// blocks, whose first distance can be cut at the start of the file, change the
// variance by less than e^-10 2^L / K of itself.
UniversalMoments compute(int L) {
    const double p = std::ldexp(1.0, -L), q = 1 - p, r = 1 - 2 * p;
    const int64_t D = int64_t{64} << L;
    std::vector<double> f(static_cast<std::size_t>(D + 2));
    for (int64_t i = 1; i <= D + 1; ++i) f[i] = std::log2(static_cast<double>(i));

    double mean = 0, square = 0;
    for (int64_t i = 1, w = 0; i <= D; ++i, ++w) {
        const double P = p * std::pow(q, static_cast<double>(w));
        mean += P * f[i];
        square += P * f[i] * f[i];
    }

    // above[d] = sum over i > d of q^(i-d-1) f(i); later[d] = sum over k >= 1
    // of q^k f(d+k) and weighted[d] = sum over k >= 1 of k q^k f(d+k).
    std::vector<double> above(static_cast<std::size_t>(D + 1)), later(above.size()),
        weighted(above.size());
    for (int64_t d = D - 1; d >= 1; --d) {
        above[d] = f[d + 1] + q * above[d + 1];
        later[d] = q * (f[d + 1] + later[d + 1]);
        weighted[d] = q * (f[d + 1] + weighted[d + 1] + later[d + 1]);
    }
    double below = 0;                 // sum over i < d of r^(i-1) q^(d-1-i) f(i)
    double r_power = 1, q_power = 1;  // r^(d-1), q^(d-1)
    double sum_cov = 0, sum_k_cov = 0;
    for (int64_t d = 1; d < D; ++d) {
        const double h = p * p * (below + r_power * above[d]);
        const double u = h - mean * p * q_power;
        sum_cov += u * later[d];
        sum_k_cov += u * weighted[d];
        below = q * below + r_power * f[d];
        r_power *= r;
        q_power *= q;
    }
    return {mean, square - mean * mean, sum_cov, sum_k_cov};
}

}  // namespace

UniversalMoments universal_moments(int L) {
    static std::array<std::optional<UniversalMoments>, 17> known;
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    std::optional<UniversalMoments>& m = known.at(static_cast<std::size_t>(L));
    if (!m) m = compute(L);
    return *m;
}

double universal_variance_factor(int L, int64_t K) {
    const UniversalMoments m = universal_moments(L);
    return 1 + 2 * (m.sum_cov - m.sum_k_cov / static_cast<double>(K)) / m.variance;
}

}  // namespace quarvel

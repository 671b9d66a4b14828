#include "engine/quadratic_form.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace quarvel {

std::vector<double> symmetric_eigenvalues(std::vector<double> a, int size) {
    const auto at = [&](int i, int j) -> double& {
        return a[static_cast<std::size_t>(i * size + j)];
    };
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0, all = 0;
        for (int i = 0; i < size; ++i)
            for (int j = 0; j < size; ++j) {
                all += at(i, j) * at(i, j);
                if (i != j) off += at(i, j) * at(i, j);
            }
        if (off <= 1e-30 * all) break;
        for (int p = 0; p < size; ++p)
            for (int q = p + 1; q < size; ++q) {
                if (at(p, q) == 0) continue;
                const double theta = (at(q, q) - at(p, p)) / (2 * at(p, q));
                const double t =
                    std::copysign(1.0, theta) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < size; ++k) {
                    const double kp = at(k, p), kq = at(k, q);
                    at(k, p) = c * kp - s * kq;
                    at(k, q) = s * kp + c * kq;
                }
                for (int k = 0; k < size; ++k) {
                    const double pk = at(p, k), qk = at(q, k);
                    at(p, k) = c * pk - s * qk;
                    at(q, k) = s * pk + c * qk;
                }
            }
    }
    std::vector<double> values(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) values[static_cast<std::size_t>(i)] = at(i, i);
    return values;
}

namespace {

// Lugannani-Rice: with the cumulant generating function
// K(s) = -1/2 sum log(1 - 2 s w_j) and the saddle point K'(s) = x,
// P(Q > x) ~ 1 - Phi(r) + phi(r) (1 / v - 1 / r), r = sign(s) sqrt(2 (s x - K(s))),
// v = s sqrt(K''(s)). Meant for x well above the mean.
double saddlepoint_tail(std::span<const double> w, double x) {
    const double largest = *std::max_element(w.begin(), w.end());
    const auto derivative = [&](double s) {
        double d = 0;
        for (double v : w) d += v / (1 - 2 * s * v);
        return d;
    };
    // K' rises from the mean at s = 0 to infinity at s = 1 / (2 largest).
    double low = 0, high = 0.5 / largest;
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2;
        (derivative(mid) < x ? low : high) = mid;
    }
    const double s = (low + high) / 2;
    double K = 0, second = 0;
    for (double v : w) {
        K -= 0.5 * std::log1p(-2 * s * v);
        second += 2 * v * v / ((1 - 2 * s * v) * (1 - 2 * s * v));
    }
    const double r = std::sqrt(std::max(0.0, 2 * (s * x - K)));
    const double v = s * std::sqrt(second);
    const double phi = std::exp(-r * r / 2) / std::sqrt(2 * std::numbers::pi);
    return 0.5 * std::erfc(r / std::numbers::sqrt2) + phi * (1 / v - 1 / r);
}

// Imhof (1961): P(Q > x) = 1/2 + (1/pi) int_0^inf sin(theta(u)) a(u) du,
// theta(u) = 1/2 sum atan(w_j u) - x u / 2, a(u) = 1 / (u prod (1 + w_j^2 u^2)^(1/4)).
// Gauss-Legendre panels a quarter of the integrand's shortest period long, up
// to an end U; the rest of the integral, by parts twice,
//   b(U) cos theta(U) - c(U) sin theta(U) + R,  b = a / theta',  c = b' / theta',
// where once theta' < 0 (it only falls) c is monotone and |R| <= |c(U)|; U is
// the first panel end with |c(U)| below 1e-12.
double imhof_tail(std::span<const double> w, double x) {
    const double total = std::accumulate(w.begin(), w.end(), 0.0);
    const auto theta = [&](double u) {
        double t = -x * u / 2;
        for (double v : w) t += 0.5 * std::atan(v * u);
        return t;
    };
    const auto amplitude = [&](double u) {
        double log_rho = 0;
        for (double v : w) log_rho += 0.25 * std::log1p(v * v * u * u);
        return 1 / (u * std::exp(log_rho));
    };
    const auto slope = [&](double u) {
        double d = -x / 2;
        for (double v : w) d += 0.5 * v / (1 + v * v * u * u);
        return d;
    };
    const auto b = [&](double u) { return amplitude(u) / slope(u); };
    const auto c = [&](double u) {
        const double h = u * 1e-4;
        return (b(u + h) - b(u - h)) / (2 * h) / slope(u);
    };
    const auto integrand = [&](double u) {
        return u == 0 ? (total - x) / 2 : std::sin(theta(u)) * amplitude(u);
    };
    static constexpr double kNode[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                        0.9602898564975363};
    static constexpr double kWeight[4] = {0.3626837833783620, 0.3137066458778873,
                                          0.2223810344533745, 0.1012285362903763};
    const double panel = std::numbers::pi / (total + x);
    double integral = 0, u = 0;
    for (int64_t i = 0;; ++i) {
        u = static_cast<double>(i) * panel;
        if (u > 0 && slope(u) < 0 && std::fabs(c(u)) < 1e-12) break;
        const double half = panel / 2, centre = u + half;
        double piece = 0;
        for (int k = 0; k < 4; ++k)
            piece += kWeight[k] *
                     (integrand(centre - half * kNode[k]) + integrand(centre + half * kNode[k]));
        integral += piece * half;
    }
    integral += b(u) * std::cos(theta(u)) - c(u) * std::sin(theta(u));
    return 0.5 + integral / std::numbers::pi;
}

}  // namespace

double weighted_chi_square_tail(std::span<const double> weights, double x) {
    std::vector<double> w;
    const double largest = weights.empty() ? 0 : *std::max_element(weights.begin(), weights.end());
    for (double v : weights)
        if (v > 1e-12 * largest) w.push_back(v);
    if (w.empty()) return x < 0 ? 1 : 0;
    if (x <= 0) return 1;
    const double mean = std::accumulate(w.begin(), w.end(), 0.0);
    if (x > mean) {
        const double far = saddlepoint_tail(w, x);
        if (far < 1e-9) return std::max(0.0, far);
    }
    return std::clamp(imhof_tail(w, x), 0.0, 1.0);
}

}  // namespace quarvel

#include "engine/normal.h"

#include <cmath>
#include <numbers>

namespace quarvel {

void normal(float& x, float& Q) {
    const float pi = std::numbers::pi_v<float>;
    if (std::fabs(x) >= 4.5f) {
        Q = 0;
        return;
    }
    if (x < 0) x = -x;
    // C's exp and sqrt: the float arguments are taken in double precision.
    double Z = std::exp(double{-x * x / 2}) * 1 / std::sqrt(double{2 * pi});
    float t = 1 / (1 + 0.2316419 * x);
    Q = Z * t *
        (0.31938153 +
         t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
}

float two_sided_normal_tail(float x) {
    float Q;
    normal(x, Q);
    Q = 2 * Q;
    return Q > 1 ? 1 : Q;
}

}  // namespace quarvel

// The standard-normal upper tail, Abramowitz and Stegun 26.2.17.
#pragma once

namespace quarvel {

// Q = P(Z > |x|). For |x| >= 4.5, Q = 0 and x is left as it is; otherwise a
// negative x is replaced by -x.
void normal(float& x, float& Q);
// 2 Q for x, at most 1: the two-sided tail in single precision.
float two_sided_normal_tail(float x);

}  // namespace quarvel

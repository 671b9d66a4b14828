// The standard-normal upper tail, Abramowitz and Stegun 26.2.17.
#pragma once

namespace quarvel {

// Q = P(Z > |x|). For |x| >= 4.5, Q = 0 and x is left as it is; otherwise a
// negative x is replaced by -x.
void normal(float& x, float& Q);

}  // namespace quarvel

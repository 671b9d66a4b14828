// The chi-square results picture: the fixed 10-degree sketch, the marker
// placed by the tail probability's band, the shaded upper tail, the statistic,
// the degrees of freedom and the probability, from the chi-square fields.
#pragma once

#include <cstdint>

namespace quarvel {

// flag 0: the full picture; 1: the compact one (33 pixels lower, a shorter
// frame, no title box). Reads chistart, chixaxis, chiheight, chinu, chichi
// and chiprob, and leaves them as it found them.
void chisquarecurvewithresults(int8_t flag);

}  // namespace quarvel

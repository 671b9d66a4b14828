// The normal-curve results picture: the density over its axis, the expected
// value, the observed statistic's marker, the shaded tail, the probability
// and the legend, for the results that a code selects.
#pragma once

#include <cstdint>

namespace quarvel {

// Draws the picture centred on column mu with omega pixels per standard
// deviation over the axis at row xaxis; height is the curve's area factor.
// code: 0 Frequency, 1 Binary Derivative, 6 Linear Complexity, 7 Universal,
// 11 the repeated-tests assessment, 65 the jump count. Draws only: the caller
// saves the screen under it and waits for the key.
void normalcurveresults(int16_t mu, int16_t omega, int16_t xaxis, int16_t height, int8_t code);

}  // namespace quarvel

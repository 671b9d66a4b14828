// The two plain curves of the result pictures: the normal density and the
// chi-square density sketched over an axis, one pixel a column.
#pragma once

#include <cstdint>

namespace quarvel {

// Axis from mu - 3.2 omega to mu + 3.2 omega at y = xaxis in the current
// colour, and the normal density of mean mu and spread omega (pixels) scaled
// by height, one pixel a column in colour 13 (15 in monochrome).
void normalcurve(int16_t mu, int16_t omega, int16_t xaxis, int16_t height);

// Axis from (start, xaxis) over length + 10 columns in the current colour, and
// the chi-square density with v degrees of freedom over x = 0 ... 25, one
// pixel a column in colour 10 (15 in monochrome).
void chisquarecurve(int16_t v, int16_t xaxis, int16_t height, int16_t start, int16_t length);

// The screen row of the normal curve at column i.
int normal_curve_row(int i, int mu, int omega, int xaxis, int height);

// The height in whole pixels of the chi-square sketch at column i of
// `length` columns (x = i / (length / 25)), for nu degrees of freedom and
// the scale `height`. The denominator's factor 2 stands where Gamma(nu/2)
// would: the sketch keeps its documented shape.
int chi_square_curve_height(int i, int nu, int height, int length);

}  // namespace quarvel

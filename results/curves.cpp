/*
 * Plots each density one pixel a column over its axis line, with the height arithmetic kept in
 * functions that draw nothing.
 */
#include "results/curves.h"

#include <cmath>

#include "platform/graphics.h"
#include "state/program_state.h"

namespace quarvel {

int normal_curve_row(int i, int mu, int omega, int xaxis, int height) {
    const double d = i - mu;
    // Subtracted because screen rows grow downward: omega 50 and height 10000 peak about 79.8
    // above the axis, so xaxis 419 gives row 339.
    return static_cast<int>(xaxis - height / (std::sqrt(6.28) * omega) *
                                        std::exp(-d * d / (2.0 * omega * omega)));
}

int chi_square_curve_height(int i, int nu, int height, int length) {
    // Whole pixels per unit of x, at least 1 so that a length under 25 does not divide by zero.
    const int per_unit = length / 25 > 0 ? length / 25 : 1;
    const double x = static_cast<double>(i) / per_unit;
    const double half = nu / 2.0;
    return static_cast<int>(
        std::floor(height * std::pow(x, half - 1) / (std::pow(2.0, half) * 2 * std::exp(x / 2))));
}

void normalcurve(int16_t mu, int16_t omega, int16_t xaxis, int16_t height) {
    const int reach = static_cast<int>(std::floor(3.2 * omega));
    line(mu - reach, xaxis, mu + reach, xaxis);
    const int colour = state().prettycolors ? LIGHTMAGENTA : WHITE;
    // Ends just inside the axis: omega 50 gives 155 columns a side against 160.
    const int span = 3 * omega + omega / 10;
    for (int i = mu - span; i <= mu + span; ++i)
        putpixel(i, quarvel::normal_curve_row(i, mu, omega, xaxis, height), colour);
}

void chisquarecurve(int16_t v, int16_t xaxis, int16_t height, int16_t start, int16_t length) {
    line(start, xaxis, start + length + 10, xaxis);
    const int colour = state().prettycolors ? LIGHTGREEN : WHITE;
    // Column 0 stands 10 pixels right of the axis's start.
    for (int i = 0; i < length; ++i)
        putpixel(start + 10 + i, xaxis - quarvel::chi_square_curve_height(i, v, height, length),
                 colour);
}

}  // namespace quarvel

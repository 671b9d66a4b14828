// The chi-square tail: ln Gamma by the Lanczos series, the incomplete gamma
// function by its series (x < a + 1) or its continued fraction, and the one
// operation that leaves a statistic and its tail in the chi-square fields.
#pragma once

#include <cstdint>

namespace quarvel {

// ln Gamma(xx), xx > 0; computed in double precision.
float gammln(float xx);
// P(a, x) by the series, and ln Gamma(a).
void gser(float& gamser, float a, float x, float& gln);
// Q(a, x) by the continued fraction, and ln Gamma(a).
void gcf(float& gammcf, float a, float x, float& gln);
// chiprob = Q(a, x). Its numerical failures print a message and wait for a
// key; the run goes on with a defined chiprob: 1 for a <= 0, otherwise the
// value of the last series term or convergent reached.
void gammq(float a, float x);

// The members of the chi-square operation differ only in what they set.
struct ChiSquareMember {
    int16_t chistart;  // where the curve starts on the results screen
    bool all_fields;   // false: only nudiv2, chidiv2 and chiprob
};
constexpr ChiSquareMember chisqr3{331, true};         // Poker
constexpr ChiSquareMember chisqr33{331, true};        // Poker, reference run
constexpr ChiSquareMember chisqr4{331, true};         // Runs
constexpr ChiSquareMember chisqr44{331, false};       // Runs, reference run
constexpr ChiSquareMember chisqr6{334, true};         // Linear Complexity
constexpr ChiSquareMember chisqr66{334, true};        // Linear Complexity, reference run
constexpr ChiSquareMember get_chi_teprob{331, true};  // repeated-tests assessment

// Where the chi-square picture of `member` stands: chixaxis, chiheight and
// chistart.
void place_chi_square_picture(const ChiSquareMember& member);

// The statistic `chi` with `nu` degrees of freedom: nudiv2, chidiv2 and
// chiprob = Q(nu / 2, chi / 2); with all fields also chichi, chinu (nu
// truncated), chixaxis, chiheight and chistart.
void chi_square(const ChiSquareMember& member, float nu, float chi);

// The reference runs of the Poker and Runs tests: the chi-square fields as
// `member` sets them, des7 the probability and des8 the degrees of freedom
// (4 significant digits each); chiprob is then put back as it was.
void reference_chi_square(const ChiSquareMember& member, float nu, float chi);

}  // namespace quarvel

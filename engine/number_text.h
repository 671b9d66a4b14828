// Numbers as text for the result fields and the screens, one form for each
// kind: counts in decimal; real values with a number of significant digits,
// whole numbers written out in full rather than in exponent form; and
// probabilities (see probability_text).
#pragma once

#include <cstdint>

namespace quarvel {

void count_text(char (&field)[20], int64_t value);
void real_text(char (&field)[20], double value, int digits);

// The smallest probabilities a double and a float hold to a few digits.
inline constexpr double kDoubleFloor = 1e-300;
inline constexpr double kFloatFloor = 1e-37;

// A probability in three significant digits, in exponent form below 0.0001
// ("0.000152", "1.52e-05"), and "< 1e-37" (the `smallest` given) when it
// is smaller than that or zero: a value that underflowed. The tests'
// probabilities are single precision.
void probability_text(char (&text)[20], double p, double smallest = kFloatFloor);
// The same for a probability a result field holds as text: "0" is taken for
// a value that underflowed, any other value is written as it is, and a text
// in this form already is copied.
void probability_text(char (&text)[20], const char (&field)[20]);

}  // namespace quarvel

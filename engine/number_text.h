// Numbers as text for the result fields: counts in decimal, real values with
// a number of significant digits in the shortest general form ("%g").
#pragma once

#include <cstdint>

namespace quarvel {

void count_text(char (&field)[20], int64_t value);
void real_text(char (&field)[20], double value, int digits);

}  // namespace quarvel

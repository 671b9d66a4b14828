#include "engine/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quarvel {

namespace {

// Below this magnitude "%.0f" writes every digit of a whole number.
constexpr double kWholeLimit = 1e15;

}  // namespace

void count_text(char (&field)[20], int64_t value) {
    std::snprintf(field, sizeof field, "%lld", static_cast<long long>(value));
}

void real_text(char (&field)[20], double value, int digits) {
    std::snprintf(field, sizeof field, "%.*g", digits, value);
    if (std::strstr(field, "e+") && std::fabs(value) < kWholeLimit)
        std::snprintf(field, sizeof field, "%.0f", value);
}

void probability_text(char (&field)[20], double p, double smallest) {
    if (std::isnan(p)) {
        std::snprintf(field, sizeof field, "%g", p);
    } else if (p < smallest) {
        std::snprintf(field, sizeof field, "< %.0e", smallest);
    } else {
        std::snprintf(field, sizeof field, "%.3g", p);
    }
}

void probability_text(char (&text)[20], const char (&field)[20]) {
    char copy[21] = {};
    std::memcpy(copy, field, sizeof field);
    if (copy[0] == '<') {  // written in this form already
        std::memcpy(text, copy, sizeof text);
        return;
    }
    // A field's "0" is a value that underflowed; any other value was written
    // with its digits, in whichever precision it was held.
    const double p = std::atof(copy);
    probability_text(text, p, p > 0 ? 0.0 : kFloatFloor);
}

}  // namespace quarvel

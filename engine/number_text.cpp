/*
 * Prints numbers into 20-byte result fields, where snprintf cuts longer text to 19 characters plus
 * the terminator.
 */
#include "engine/number_text.h"

#include <cstdio>

namespace quarvel {

void count_text(char (&field)[20], int64_t value) {
    std::snprintf(field, sizeof field, "%lld", static_cast<long long>(value));
}

void real_text(char (&field)[20], double value, int digits) {
    std::snprintf(field, sizeof field, "%.*g", digits, value);
}

}  // namespace quarvel

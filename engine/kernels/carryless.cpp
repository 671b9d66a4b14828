/*
 * Multiplies a pair of long polynomials by a 2 x 2 matrix in one pass from the lowest word up.
 * combine chooses the multiplier, and either choice runs the same template loop.
 */
#include "engine/kernels/carryless.h"

namespace quarvel::carryless {

namespace {

template <class Mul>
void combine_with(uint64_t* x, uint64_t* y, int64_t words, uint64_t a, uint64_t c, uint64_t e,
                  uint64_t f) {
    uint64_t x_carry = 0, y_carry = 0;
    for (int64_t w = 0; w <= words; ++w) {
        // Both old words are read before either is overwritten, since each new word depends on
        // both.
        const uint64_t xw = x[w], yw = y[w];
        const auto new_x = Mul::add(Mul::multiply(a, xw), Mul::multiply(c, yw));
        const auto new_y = Mul::add(Mul::multiply(e, xw), Mul::multiply(f, yw));
        x[w] = Mul::low(new_x) ^ x_carry;
        y[w] = Mul::low(new_y) ^ y_carry;
        // The high half belongs to the next word. Addition is XOR, so nothing ripples further.
        x_carry = Mul::high(new_x);
        y_carry = Mul::high(new_y);
    }
}

}  // namespace

bool has_instruction() {
#ifdef QUARVEL_CARRYLESS_INSTRUCTION
    // A static local, so the processor is asked only once.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") != 0;
    }();
    return has;
#else
    return false;
#endif
}

void combine(uint64_t* x, uint64_t* y, int64_t words, uint64_t a, uint64_t c, uint64_t e,
             uint64_t f) {
#ifdef QUARVEL_CARRYLESS_INSTRUCTION
    if (has_instruction()) return combine_with<HardwareMultiply>(x, y, words, a, c, e, f);
#endif
    combine_with<PortableMultiply>(x, y, words, a, c, e, f);
}

}  // namespace quarvel::carryless

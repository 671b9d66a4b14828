/*
 * Computes the chi-square tail probability and leaves it in the shared result fields. chi_square
 * halves its two arguments and calls gammq, which chooses between the series in gser and the
 * continued fraction in gcf; both take ln Gamma from gammln and scale by prefactor. When either
 * fails to converge, a message is shown and the last value reached is used. Each call overwrites
 * the fields, so a caller that needs an earlier chiprob must save it.
 */
#include "engine/chi_square.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/number_text.h"
#include "engine/test_run.h"
#include "engine/test_screens.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {
// A numerical message through the screens: an interactive run or a reference
// run (or a screen outside any run) waits for one key, then goes on.
void numerical_message(const std::string& text) {
    const TestRun* run = TestRun::current();
    test_screens().numericalmessage(text, !run || run->shows_windows());
}

constexpr int ITMAX = 100;
// A relative tolerance, a little above the 1.2e-7 spacing of floats at 1, so that float sums can
// meet it.
constexpr double EPS = 3.0e-7;
constexpr double cof[6] = {76.18009173,  -86.50532033,  24.01409822,
                           -1.231739516, 0.00120858003, -0.00000536382};

// e^(-x) x^a / Gamma(a), from C's double-precision exp and log.
double prefactor(float a, float x, float gln) {
    // Summing logarithms avoids overflow of x^a and Gamma(a) on their own. x must be positive.
    return std::exp(-x + a * std::log(double{x}) - gln);
}
}  // namespace

float gammln(float xx) {
    double x = xx - 1.0;
    double tmp = x + 5.5;
    tmp -= (x + 0.5) * std::log(tmp);
    double ser = 1.0;
    for (double c : cof) {
        // Stepping before dividing makes the six divisors xx to xx + 5.
        x += 1.0;
        ser += c / x;
    }
    return static_cast<float>(-tmp + std::log(2.50662827465 * ser));
}

void gser(float& gamser, float a, float x, float& gln) {
    gln = gammln(a);
    // x = 0 gives 0 silently and x < 0 gives 0 after a message; gln is already set in both cases.
    if (x <= 0) {
        if (x < 0) {
            char value[64];
            std::snprintf(value, sizeof value, "%20.10f", x);
            numerical_message(std::string("\nin routine GSER, x = ") + value +
                              "\nx less than 0 in routine GSER");
        }
        gamser = 0;
        return;
    }
    float ap = a;
    float del = 1.0f / a;
    float sum = del;
    for (int n = 1; n <= ITMAX; ++n) {
        ap += 1;
        // Each term is the last one times x / (a + n). For a = 1 and x = 1 the terms 1, 1/2, 1/6
        // and so on add up to 1.718, and the prefactor 0.368 makes that 0.632.
        del *= x / ap;
        sum += del;
        if (std::fabs(del) < std::fabs(sum) * EPS) {
            gamser = sum * prefactor(a, x, gln);
            return;
        }
    }
    numerical_message("a too large, ITMAX too small in routine GSER");
    gamser = sum * prefactor(a, x, gln);
}

void gcf(float& gammcf, float a, float x, float& gln) {
    gln = gammln(a);
    float gold = 0, fac = 1, b1 = 1, b0 = 0, a0 = 1, a1 = x;
    for (int n = 1; n <= ITMAX; ++n) {
        float an = static_cast<float>(n);
        float ana = an - a;
        // Each pass takes two steps of the recurrence. Scaling by fac, the inverse of the last
        // denominator, keeps the growing terms within float range.
        a0 = (a1 + a0 * ana) * fac;
        b0 = (b1 + b0 * ana) * fac;
        float anf = an * fac;
        a1 = x * a0 + anf * a1;
        b1 = x * b0 + anf * b1;
        // A zero denominator gives no convergent, so fac and gold stay as they were for the next
        // pass.
        if (a1 != 0) {
            fac = 1 / a1;
            float g = b1 * fac;
            if (std::fabs((g - gold) / g) < EPS) {
                gammcf = prefactor(a, x, gln) * g;
                return;
            }
            gold = g;
        }
    }
    numerical_message("a too large, ITMAX too small in routine GCF");
    gammcf = prefactor(a, x, gln) * gold;
}

void gammq(float a, float x) {
    if (x < 0 || a <= 0) {
        numerical_message("Invalid arguments in routine GAMMQ");
        if (a <= 0) {  // ln Gamma(a) is not defined
            fields().chiprob = 1;
            return;
        }
    }
    float gln;
    // Each method converges quickly on its side of a + 1. The series yields the lower part P,
    // hence 1 - P, while the fraction yields the tail directly. A negative x with a > 0 also lands
    // here and ends with chiprob 1.
    if (x < a + 1) {
        float gamser;
        gser(gamser, a, x, gln);
        fields().chiprob = 1 - gamser;
    } else {
        float gammcf;
        gcf(gammcf, a, x, gln);
        fields().chiprob = gammcf;
    }
}

void place_chi_square_picture(const ChiSquareMember& member) {
    fields().chixaxis = state().vgascreen == 1 ? 410 : 280;
    fields().chiheight = 50;
    fields().chistart = member.chistart;
}

void chi_square(const ChiSquareMember& member, float nu, float chi) {
    fields().nudiv2 = nu / 2;
    fields().chidiv2 = chi / 2;
    // With nu = 2 and chi = 2 this is gammq(1, 1), which leaves chiprob at about 0.368.
    gammq(fields().nudiv2, fields().chidiv2);
    if (!member.all_fields) return;
    place_chi_square_picture(member);
    fields().chichi = chi;
    fields().chinu = static_cast<int16_t>(nu);
}

void reference_chi_square(const ChiSquareMember& member, float nu, float chi) {
    const float kept = fields().chiprob;
    chi_square(member, nu, chi);
    real_text(fields().des8, nu, 4);
    real_text(fields().des7, fields().chiprob, 4);
    // Restored after des7 has been written from the new value; the other chi-square fields keep
    // what this call set.
    fields().chiprob = kept;
}

}  // namespace quarvel

/*
 * Puts Fisher's check of the current assessment on screen. partE fills the shared result fields,
 * then draws either the chi-square picture or, for larger collections, the normal picture with its
 * own texts. The figures come ready-made from the assessment; here they are only converted,
 * rounded and placed.
 */
#include "assessment_screens/fisher_check.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "assessment_screens/assessment_windows.h"
#include "engine/chi_square.h"
#include "engine/number_text.h"
#include "platform/graphics.h"
#include "results/chi_square_results.h"
#include "results/normal_curve_results.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/layout.h"

namespace quarvel {

namespace {

// The most degrees of freedom shown on the chi-square picture.
constexpr int32_t kChiSquareScreenMost = 100;

// Where the pictures stand: the 640x350 screen draws them on the chi-square
// fields' lower axis.
constexpr ByLayout<int16_t> kNormalAxis{410, 280};
constexpr ByLayout<Rect> kGraphArea{{220, 200, 635, 470}, {220, 76, 635, 329}};

}  // namespace

void set_fisher_fields(const Assessment& a) {
    fields().chichi = static_cast<float>(a.L);
    // The field holds 16 bits, so 40000 degrees of freedom are stored as 32767, while nudiv2 still
    // gets the full half, 20000.
    fields().chinu = static_cast<int16_t>(
        std::min<int32_t>(a.degrees_of_freedom, std::numeric_limits<int16_t>::max()));
    fields().nudiv2 = static_cast<float>(a.degrees_of_freedom) / 2;
    fields().chidiv2 = static_cast<float>(a.L / 2);
    fields().chiprob = static_cast<float>(a.chiprob);
    place_chi_square_picture(get_chi_teprob);
}

void set_normal_texts(const Assessment& a) {
    count_text(fields().str4, static_cast<int64_t>(std::floor(2 * a.L + 0.5)));
    probability_text(fields().str6, a.chiprob, kDoubleFloor);
}

void partE(int16_t) {
    draw_key_help_bar();
    const Assessment& a = current_assessment;
    set_fisher_fields(a);
    // N = 50 gives 100 and stays here; N = 51 gives 102 and goes on to the normal picture.
    if (a.degrees_of_freedom <= kChiSquareScreenMost) {
        chisquarecurvewithresults(0);
        return;
    }
    set_normal_texts(a);
    // The state is shared, so n holds N only during the drawing and is then put back.
    const int32_t kept = state().n;
    state().n = a.N;
    normalcurveresults(430, 50, kNormalAxis.get(), 10000, 11);
    state().n = kept;
}

void clear_chi_or_norm_graph() {
    const int maxy = getmaxy();
    paint_assessment_area({140, maxy - 19, 499, maxy - 3});
    paint_assessment_area(kGraphArea.get());
}

}  // namespace quarvel

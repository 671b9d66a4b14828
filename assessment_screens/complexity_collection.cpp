/*
 * Sums up a collection of sequence complexities and shows it as a window of figures above a plot
 * with one marker per result. A single summary feeds both, so the number given as below the
 * threshold agrees with the markers singled out in the plot. Message file 17 is read once and must
 * stay in the buffer until the plot's title and note are written, which happens after the plot has
 * cleared its area. Both windows are painted over at the end, not restored from a saved image.
 */
#include "assessment_screens/complexity_collection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assessment_screens/assessment_windows.h"
#include "engine/number_text.h"
#include "engine/test_operations.h"
#include "platform/graphics.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"

namespace quarvel {

namespace {

constexpr int8_t kTexts = 17;
constexpr int kTitleLine = 10, kThresholdLine = 11, kExpectedLine = 12, kBelowLine = 13,
              kNoteLine = 14, kOfLine = 15;

constexpr Rect kFigures{50, 190, 589, 262};
// The bottoms stay above the key-help bar, which starts at 460 on the taller screen and at 330 on
// the 640x350 one.
constexpr ByLayout<Rect> kPlot{{50, 270, 589, 455}, {50, 268, 589, 327}};

// Shared by the threshold's label, its line and the outline of the low markers, so that they
// match.
int threshold_colour() {
    return LIGHTRED;
}

// y of `value` in the plot's inner rows top..bottom for the range lo..hi.
int row_of(double value, double lo, double hi, int top, int bottom) {
    // An empty range would divide by zero; the middle row is used instead.
    if (hi <= lo) return (top + bottom) / 2;
    // Screen rows grow downwards, so lo falls on bottom and hi on top. With rows 286 to 447, the
    // value 5 in 0 to 10 is 80.5 rows up, rounded to 81, which gives 366.
    return bottom - static_cast<int>(std::lround((value - lo) / (hi - lo) * (bottom - top)));
}

// A level across the plot: solid, or dashed in monochrome for the threshold.
void level_line(int left, int right, int y, int colour, bool dashed) {
    tint(colour);
    if (!dashed || state().prettycolors) {
        line(left, y, right, y);
        return;
    }
    // Each dash is 4 pixels with a gap of 4; the minimum keeps the last one from passing the right
    // edge.
    for (int x = left; x <= right; x += 8) line(x, y, std::min(x + 3, right), y);
}

void plot(const std::vector<int32_t>& sc, const ComplexitySummary& s) {
    const Rect& r = kPlot.get();
    tint(LIGHTGREEN);
    clear_area(r);
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(r.left, r.top, r.right, r.bottom, 0, 0);
    // The 16 rows left free at the top hold the title and note that show_complexity_collection
    // writes afterwards.
    const int left = r.left + 10, right = r.right - 10, top = r.top + 16, bottom = r.bottom - 8;
    // The range takes in the threshold and the expected value besides the results, so the lines
    // stay in the plot even when the results lie far from them.
    const double lo = std::min<double>(s.lowest, s.threshold);
    const double hi = std::max<double>(s.highest, s.expected);
    // At least 1, so that a narrow range still has room: 100 to 105 would get 0.5 and is widened
    // to 99 to 106 instead.
    const double pad = std::max(1.0, (hi - lo) * 0.1);
    // The levels are drawn before the markers, which then stay visible on top of them.
    level_line(left, right, row_of(s.threshold, lo - pad, hi + pad, top, bottom),
               threshold_colour(), true);
    level_line(left, right, row_of(s.expected, lo - pad, hi + pad, top, bottom), LIGHTGREEN, false);
    const int n = static_cast<int>(sc.size());
    for (int k = 0; k < n; ++k) {
        // A single result goes in the middle, as n - 1 would be a zero divisor. Otherwise the
        // centres run from left + 2 to right - 2, so the 5-pixel markers end at the margins: with
        // 60 and 579, three results stand at 62, 319 and 577.
        const int x = n == 1 ? (left + right) / 2 : left + 2 + k * (right - left - 4) / (n - 1);
        const int y = row_of(sc[k], lo - pad, hi + pad, top, bottom);
        const bool below = sc[k] < s.threshold;
        tint(below ? threshold_colour() : LIGHTCYAN);
        setfillstyle(SOLID_FILL, state().prettycolors ? (below ? LIGHTRED : LIGHTCYAN) : WHITE);
        // Without colours a low result is told apart by shape: a larger hollow square instead of a
        // filled one.
        if (below && !state().prettycolors)
            rectangle(x - 3, y - 3, x + 3, y + 3);
        else
            bar(x - 2, y - 2, x + 2, y + 2);
    }
    setfillstyle(EMPTY_FILL, BLACK);
    tint(WHITE);
}

}  // namespace

ComplexitySummary summarise_complexities(const std::vector<int32_t>& sc, int32_t bits) {
    ComplexitySummary s;
    s.N = static_cast<int32_t>(sc.size());
    // This is bits / log2(bits): 1024 bits give 1024 / 10 = 102.4. For 1 bit the logarithm is
    // zero, so up to there the threshold keeps its initial value.
    if (bits > 1) s.threshold = bits * std::log(2.0) / std::log(static_cast<double>(bits));
    // averagelc works on n and avglc; both are the last run's and come back.
    const int32_t kept_n = state().n, kept_avglc = fields().avglc;
    state().n = bits;
    averagelc();
    // Must be read before avglc is put back two lines on.
    s.expected = fields().avglc;
    state().n = kept_n;
    fields().avglc = kept_avglc;
    // Compared with the unrounded threshold: with 102.4 a complexity of 102 counts as below,
    // although the window shows the threshold as 102.
    for (int32_t c : sc)
        if (c < s.threshold) ++s.below;
    // An empty collection has no smallest or largest element to dereference; lowest and highest
    // then keep their initial values.
    if (!sc.empty()) {
        const auto [lo, hi] = std::minmax_element(sc.begin(), sc.end());
        s.lowest = *lo;
        s.highest = *hi;
    }
    return s;
}

void show_complexity_collection(const std::vector<int32_t>& sc) {
    // Index 5 is the Sequence Complexity test, so its bit length must be set before the call.
    const ComplexitySummary s = summarise_complexities(sc, state().bits[5]);
    const Rect& r = kFigures;
    tint(LIGHTGREEN);
    clear_area(r);
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(r.left, r.top, r.right, r.bottom, 0, 0);
    rectangle(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
    read_message_file(kTexts);
    small_font(3, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    tint(threshold_colour());
    draw_message_line(kThresholdLine, 60, r.top + 8);
    tint(LIGHTGREEN);
    draw_message_line(kExpectedLine, 60, r.top + 28);
    tint(WHITE);
    draw_message_line(kBelowLine, 60, r.top + 48);
    char threshold[20];
    // Taken down to a whole number, as the results windows show it.
    count_text(threshold, static_cast<int64_t>(std::floor(s.threshold)));
    tint(LIGHTCYAN);
    outtextxy(330, r.top + 8, threshold);
    outtextxy(330, r.top + 28, std::to_string(s.expected).c_str());
    const std::string below =
        std::to_string(s.below) + " " + message_line(kOfLine) + " " + std::to_string(s.N);
    outtextxy(330, r.top + 48, below.c_str());

    plot(sc, s);
    const Rect& p = kPlot.get();
    small_font(1, 1);
    tint(LIGHTGRAY);
    outtextxy(p.left + 14, p.top + 4, message_line(kTitleLine).c_str());
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    outtextxy(p.right - 14, p.top + 4, message_line(kNoteLine).c_str());
    // Puts back the font and justification the figures were drawn in, after the plot's small
    // right-justified note.
    small_font(3, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    tint(WHITE);
}

void clear_complexity_collection() {
    paint_assessment_area(kFigures);
    paint_assessment_area(kPlot.get());
}

}  // namespace quarvel

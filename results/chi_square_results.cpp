#include "results/chi_square_results.h"

#include <cmath>
#include <cstdio>

#include "engine/number_text.h"
#include "platform/graphics.h"
#include "results/curves.h"
#include "results/picture_drawing.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/messages.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr int8_t kTexts = 35;
constexpr char kAlpha[] = {static_cast<char>(224), 0};
constexpr char kChisq[] = "chisq";

constexpr int kLength = 250;   // curve columns, x = 0 ... 25
constexpr int kSketchNu = 10;  // the curve's shape, whatever chinu is
constexpr int kCompactDrop = 33;

// The upper tail of the sketch's chi-square from column i on, at the curve's
// scale of kLength / 25 columns a unit: Q(5, x / 2) in closed form.
static_assert(kSketchNu == 10, "the closed form is that of 10 degrees of freedom");
double sketch_tail(int i) {
    const double h = i / static_cast<double>(kLength / 25) / 2;
    return std::exp(-h) * (1 + h + h * h / 2 + h * h * h / 6 + h * h * h * h / 24);
}

// The marker column: the first whose tail is no more than the probability,
// so that the shaded area to its right is the probability shown; the
// sketch's last column when the tail there is still larger.
int marker_column(float chiprob) {
    for (int i = 0; i <= kLength; ++i)
        if (sketch_tail(i) <= chiprob) return i;
    return kLength;
}

// Offsets from chixaxis of what the compact picture moves up: the frame's
// top and bottom, the legend box and the legend rows.
struct Rows {
    // clear_right is the exception among these offsets: it counts from chistart.
    int frame_top, frame_bottom, clear_right, legend_top;
    int chisq_row, alpha_row, nu_row;
};
constexpr Rows kFull{-75, 50, 300, -123, -116, -103, -91};
// Rows above the axis come 12 pixels closer to it and the bottom 18 closer, so the frame is 95
// high instead of 125.
constexpr Rows kCompact{-63, 32, 302, -111, -104, -91, -79};

void draw(const Rows& rows, bool title) {
    const int cs = fields().chistart, cx = fields().chixaxis;
    char nu[8], statistic[20], probability[20];
    std::snprintf(nu, sizeof nu, "%d", fields().chinu);
    real_text(statistic, fields().chichi, 4);
    probability_text(probability, fields().chiprob);

    picture_colour(LIGHTGREEN);
    const Rect frame{cs - 50, cx + rows.frame_top, cs + 300, cx + rows.frame_bottom};
    clear_area({frame.left, frame.top, cs + rows.clear_right, frame.bottom});
    double_frame(frame, 1);
    framed_box({cs - 50, cx + rows.legend_top, cs + 205, cx + rows.legend_top + 49});

    setusercharsize(1, 1, 1, 1);
    read_message_file(kTexts);
    picture_colour(YELLOW);
    draw_message_line(0, cs - 40, cx + rows.nu_row);
    picture_colour(WHITE);
    outtextxy(cs + 90, cx + rows.nu_row, nu);

    picture_colour(LIGHTGREEN);
    setusercharsize(3, 2, 3, 2);
    if (title) {
        const Rect box{cs - 50, cx - 143, cs + 205, cx - 122};
        framed_box(box);
        ScopedViewport inside(box);
        draw_message_line(1, 35, 3);
    }

    picture_colour(WHITE);
    const int column = marker_column(fields().chiprob);
    outtextxy(cs + 10, cx + 3, "0");
    picture_colour(LIGHTBLUE);
    line(cs, cx, cs + 260, cx);

    picture_colour(LIGHTCYAN);
    const int curve = state().prettycolors ? LIGHTGREEN : WHITE;
    for (int i = 0; i <= kLength; ++i) {
        const int y = cx - chi_square_curve_height(i, kSketchNu, fields().chiheight, kLength);
        putpixel(cs + 10 + i, y, curve);
        putpixel(cs + 10 + i, y - 1, curve);
        if (i != column) continue;
        bar3d(cs + i + 9, cx, cs + i + 11, cx + 10, 0, 0);
        setusercharsize(1, 1, 1, 1);
        bitmap_text(cs - 40, cx + rows.chisq_row, kChisq);
        picture_colour(YELLOW);
        draw_message_line(3, cs + 13, cx + rows.chisq_row - 2);
        setusercharsize(3, 2, 3, 2);
        // The statistic stays inside the frame when the marker is near its end.
        picture_colour(LIGHTCYAN);
        marker_label(kChisq, cs + i - 44, cx + 19, cs + i + 3, cs + i + 18, cx + 15, statistic,
                     frame.right - 5);
    }

    setcolor(state().prettycolors ? LIGHTBLUE : LIGHTGRAY);
    for (int i = column; i <= kLength; ++i)
        line(cs + 10 + i, cx - 1, cs + 10 + i,
             cx - chi_square_curve_height(i, kSketchNu, fields().chiheight, kLength) + 1);
    if (!state().prettycolors) setcolor(WHITE);

    bitmap_text(cs + 150, cx - 56, kAlpha);
    equals_value(cs + 165, cs + 180, cx - 60, probability);

    setusercharsize(1, 1, 1, 1);
    picture_colour(LIGHTBLUE);
    bitmap_text(cs - 40, cx + rows.alpha_row, kAlpha);
    picture_colour(YELLOW);
    draw_message_line(4, cs - 23, cx + rows.alpha_row - 2);
    picture_colour(LIGHTCYAN);
    bitmap_text(cs + 154, cx + rows.alpha_row, kChisq);
}

}  // namespace

void chisquarecurvewithresults(int8_t flag) {
    const bool compact = flag == 1;
    if (compact) fields().chixaxis = static_cast<int16_t>(fields().chixaxis + kCompactDrop);
    draw(compact ? kCompact : kFull, !compact);
    if (compact) fields().chixaxis = static_cast<int16_t>(fields().chixaxis - kCompactDrop);
    small_font(3, 2);
    setcolor(WHITE);
}

}  // namespace quarvel

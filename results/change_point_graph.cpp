#include "results/change_point_graph.h"

#include <cmath>
#include <cstdlib>

#include "engine/number_text.h"
#include "platform/graphics.h"
#include "results/graph_steps.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr int8_t kGraphMessages = 26;
constexpr char kAlpha[] = "\xE0 =";  // alpha of the 8x8 font

// Row of probability p on the scale under a bar whose top is y1: from y1 + 111
// (p = 0) up to y1 + 11 (p = 1), a pixel for each whole hundredth.
int probability_row(int y1, double p) {
    return y1 + 111 - static_cast<int>(std::floor(100 * p));
}

// The band of p: green from 0.05 up, yellow from 0.01, red below; dark grey,
// light grey and white in monochrome.
int band_colour(double p) {
    const bool pretty = state().prettycolors != 0;
    if (p >= 0.05) return pretty ? GREEN : DARKGRAY;
    if (p >= 0.01) return pretty ? YELLOW : LIGHTGRAY;
    return pretty ? RED : WHITE;
}

// The probability scale along x1 below the bar: axis, ticks, bands, labels.
void probability_scale(int x1, int y1) {
    tint(LIGHTGRAY);
    line(x1, y1 + 11, x1, y1 + 111);
    for (const double p : {1.0, 0.05, 0.01, 0.0}) {
        const int y = probability_row(y1, p);
        line(x1 - 3, y, x1 - 1, y);
    }
    const int top_of_band[] = {y1 + 12, probability_row(y1, 0.05) + 1,
                               probability_row(y1, 0.01) + 1};
    const double band_of[] = {0.05, 0.01, 0.0};
    for (int i = 0; i < 3; ++i) {
        setfillstyle(SOLID_FILL, band_colour(band_of[i]));
        bar(x1 + 1, top_of_band[i], x1 + 4, probability_row(y1, band_of[i]));
    }
    small_font(1, 1);
    outtextxy(x1 - 30, y1 + 6, "1.0");
    outtextxy(x1 - 30, y1 + 99, "0.05");
    outtextxy(x1 - 30, y1 + 107, "0.0");
}

}  // namespace

void chgptresults(int16_t x1, int16_t y1, int16_t length) {
    const int L = length;
    const bool pretty = state().prettycolors != 0;
    const ScopedTextStyle resting;
    read_message_file(kGraphMessages);
    const Rect frame{x1 - 60, y1 - 65, x1 + L + 40, y1 + 120};
    clear_area(frame);
    tint(YELLOW);
    rectangle(frame.left, frame.top, frame.right, frame.bottom);

    tint(WHITE);
    outlined_bar(x1, y1, x1 + L, y1 + 11, pretty ? LIGHTBLUE : kNoFill);

    small_font(5, 4);
    settextstyle(SMALL_FONT, VERT_DIR, USER_CHAR_SIZE);
    draw_message_line(2, x1 - 50, y1 - 60);
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    draw_message_line(3, x1 + 10, y1 - 50);

    tint(LIGHTGRAY);
    small_font(1, 1);
    outtextxy(x1, y1 - 16, "0");
    centred_label(x1 + L, y1 - 16, fields().str2);

    // The change, as a share of the bar.
    const int64_t bits = std::atoll(fields().str2);
    const int64_t position = std::atoll(fields().str4);
    const int along = bits > 0 ? static_cast<int>(position * L / bits) : 0;
    const int c = x1 + along - 1;
    tint(LIGHTMAGENTA);
    outlined_bar(c, y1 - 11, c, y1 - 1, pretty ? LIGHTMAGENTA : kNoFill);
    tint(WHITE);
    small_font(3, 2);
    centred_label(x1 + along, y1 - 29, fields().str4);

    probability_scale(x1, y1);

    // The probability beside its height, on the side away from the change.
    const double p = std::atof(fields().str7);
    const int hundredths = static_cast<int>(std::floor(100 * p));
    const int yp = probability_row(y1, p);
    const bool left_half = c < x1 + L / 2;
    const int alpha_x = left_half ? x1 + 3 * L / 4 - 35 : x1 + 65;
    const int value_x = left_half ? x1 + 3 * L / 4 : x1 + 100;
    tint(WHITE);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(alpha_x, y1 + 110 - hundredths, kAlpha);
    small_font(1, 1);
    char probability[20];
    probability_text(probability, fields().str7);
    outtextxy(value_x, y1 + 106 - hundredths, probability);

    outlined_bar(c - 3, yp - 3, c + 3, yp + 3, band_colour(p));

    setfillstyle(EMPTY_FILL, BLACK);
    tint(LIGHTGRAY);
}

}  // namespace quarvel

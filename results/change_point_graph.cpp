#include "results/change_point_graph.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/number_text.h"
#include "platform/graphics.h"
#include "results/graph_steps.h"
#include "results/picture_drawing.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr int8_t kGraphMessages = 26;
constexpr char kAlpha[] = "\xE0 ";  // alpha of the 8x8 font, before the sign

// Row of probability p on the scale under a bar whose top is y1: from y1 + 111
// (p = 0) up to y1 + 21 (p = 1), clear of the bar, in three linear pieces so
// that the bands stay readable: 10 rows below 0.01, 20 up to 0.05 and 60 up
// to 1. Within a piece a row stands for a whole share of it.
struct Piece {
    double from, to;
    int bottom, rows;  // rows above y1 of p = from, and the rows it spans
};
constexpr Piece kPieces[] = {{0.05, 1.0, 81, 60}, {0.01, 0.05, 101, 20}, {0.0, 0.01, 111, 10}};

int probability_row(int y1, double p) {
    for (const Piece& piece : kPieces) {
        if (p < piece.from) continue;
        // The margin keeps a whole share whole: 0.03 is 10 of the 20 rows.
        const double share = (std::fmin(p, piece.to) - piece.from) / (piece.to - piece.from);
        return y1 + piece.bottom - static_cast<int>(std::floor(piece.rows * share + 1e-9));
    }
    return y1 + kPieces[2].bottom;
}

// The band of p: green from 0.05 up, yellow from 0.01, red below; dark grey,
// light grey and white in monochrome.
int band_colour(double p) {
    const bool pretty = state().prettycolors != 0;
    if (p >= 0.05) return pretty ? GREEN : DARKGRAY;
    if (p >= 0.01) return pretty ? YELLOW : LIGHTGRAY;
    return pretty ? RED : WHITE;
}

// The fill of the band of probability p on the scale: its colour, or in
// monochrome light grey dots, light grey lines and white, brighter as p falls.
void band_fill(double p) {
    if (state().prettycolors)
        setfillstyle(SOLID_FILL, band_colour(p));
    else if (p >= 0.05)
        setfillstyle(CLOSE_DOT_FILL, LIGHTGRAY);
    else if (p >= 0.01)
        setfillstyle(INTERLEAVE_FILL, LIGHTGRAY);
    else
        setfillstyle(SOLID_FILL, WHITE);
}

// The probability scale along x1 below the bar: axis, ticks, bands, labels.
void probability_scale(int x1, int y1) {
    tint(LIGHTGRAY);
    line(x1, probability_row(y1, 1.0), x1, probability_row(y1, 0.0));
    struct Tick {
        double p;
        const char* label;
    };
    constexpr Tick kTicks[] = {{1.0, "1.0"}, {0.05, "0.05"}, {0.01, "0.01"}, {0.0, "0"}};
    small_font(1, 1);
    for (const Tick& tick : kTicks) {
        const int y = probability_row(y1, tick.p);
        line(x1 - 3, y, x1 - 1, y);
        outtextxy(x1 - 30, y - 4, tick.label);
    }
    const double band_of[] = {0.05, 0.01, 0.0};
    int top = probability_row(y1, 1.0) + 1;
    for (const double p : band_of) {
        band_fill(p);
        bar(x1 + 1, top, x1 + 4, probability_row(y1, p));
        top = probability_row(y1, p) + 1;
    }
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

    // The scale's title stands beside the scale, below the bar.
    small_font(5, 4);
    settextstyle(SMALL_FONT, VERT_DIR, USER_CHAR_SIZE);
    draw_message_line(2, x1 - 50, y1 + 30);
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
    const int yp = probability_row(y1, p);
    const bool left_half = c < x1 + L / 2;
    const int alpha_x = left_half ? x1 + 3 * L / 4 - 35 : x1 + 65;
    const int value_x = left_half ? x1 + 3 * L / 4 : x1 + 100;
    char probability[20];
    probability_text(probability, fields().str7);
    const Relation relation = relation_of(probability);
    tint(WHITE);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(alpha_x, yp - 1, (std::string(kAlpha) + relation.sign).c_str());
    small_font(1, 1);
    outtextxy(value_x, yp - 2, relation.number);

    outlined_bar(c - 3, yp - 3, c + 3, yp + 3, band_colour(p));

    setfillstyle(EMPTY_FILL, BLACK);
    tint(LIGHTGRAY);
}

}  // namespace quarvel

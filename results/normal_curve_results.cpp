#include "results/normal_curve_results.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

constexpr int8_t kTexts = 25;
constexpr char kMu[] = {static_cast<char>(230), 0};
constexpr char kAlpha[] = {static_cast<char>(224), 0};
constexpr int kRightArrow = 26, kLeftArrow = 27;  // in the 8x8 font

using Field = char (ResultFields::*)[20];

// Both tails beyond the statistic's distance from the mean; the lower tail up
// to the statistic; the upper tail from it.
enum class Tail { Both, Lower, Upper };

// What a code shows. Count codes read their statistic as a whole number for
// the side and the shading.
struct Shown {
    int8_t code;
    Field statistic, probability;
    float (*expected)();
    float (*spread)();
    int mean_digits;
    int legend_line;  // the first legend row, what x is
    bool count;
    Tail tail;  // the area whose probability is shown
    // The standardised value's field, where the statistic's text is too short
    // to tell it from the mean (the Universal statistic on long files).
    Field standardised = nullptr;
};

float half_n() {
    return static_cast<float>(state().n) / 2;
}
float quarter_n_root() {
    return std::sqrt(static_cast<float>(state().n) / 4);
}

constexpr Shown kShown[] = {
    {0, &ResultFields::str4, &ResultFields::str6, half_n, quarter_n_root, 10, 6, true, Tail::Both},
    {1, &ResultFields::str11, &ResultFields::str6,
     [] { return static_cast<float>(state().n - 1) / 2; }, quarter_n_root, 10, 6, true, Tail::Both},
    {6, &ResultFields::str3, &ResultFields::str5, half_n, [] { return fields().omegaspecific; }, 10,
     4, true, Tail::Lower},
    {7, &ResultFields::str6, &ResultFields::str8, [] { return fields().muspecific; },
     [] { return fields().omegaspecific; }, 4, 9, false, Tail::Both, &ResultFields::str7},
    // Twice Fisher's L of n results: chi-square with 2n degrees of freedom
    // doubled, of mean 4n and spread 4 sqrt(n); its probability is the upper
    // tail.
    {11, &ResultFields::str4, &ResultFields::str6, [] { return static_cast<float>(4 * state().n); },
     [] { return 4 * std::sqrt(static_cast<float>(state().n)); }, 10, 6, true, Tail::Upper},
    {65, &ResultFields::str9, &ResultFields::str10, [] { return fields().muspecific1; },
     [] { return fields().omegaspecific1; }, 4, 10, false, Tail::Both},
};

const Shown* shown_for(int8_t code) {
    for (const Shown& shown : kShown)
        if (shown.code == code) return &shown;
    return nullptr;
}

std::string field_text(Field field) {
    const char* text = fields().*field;
    return std::string(text, strnlen(text, sizeof(fields().*field)));
}

std::string probability_of(Field field) {
    char text[20];
    probability_text(text, fields().*field);
    return text;
}

// floor(deviation / spread * omega) in pixels, kept to the 16-bit screen
// range; a spread of 0 puts any deviation off the screen.
int pixel_offset(double deviation, float spread, int omega) {
    const double off = std::floor(deviation / spread * omega);
    // Only 0 / 0 or a NaN input gets here: the statistic then stands on the mean. An infinite
    // offset is left to the clamp below, which has to come before the cast, since converting it to
    // int is undefined.
    if (std::isnan(off)) return 0;
    return static_cast<int>(std::fmax(-32768.0, std::fmin(32767.0, off)));
}

struct Picture {
    int mu, omega, xaxis, height;
    int reach() const { return static_cast<int>(std::floor(3.2 * omega)); }
    int span() const { return 3 * omega + omega / 10; }
    int row(int i) const { return normal_curve_row(i, mu, omega, xaxis, height); }
    Rect title_box() const { return {mu + 24, xaxis - 168, mu + 4 * omega, xaxis - 119}; }
};

void frames(const Picture& p) {
    picture_colour(LIGHTMAGENTA);
    // The three boxes overlap by a pixel where they meet (columns mu + 24 and mu + 25, rows xaxis
    // - 120 and xaxis - 119), so neighbours share a border.
    const int left = p.mu - 4 * p.omega, right = p.mu + 4 * p.omega;
    framed_box({left, p.xaxis - 120, right, p.xaxis + 50});
    framed_box({left, p.xaxis - 168, p.mu + 25, p.xaxis - 119});
    framed_box(p.title_box());
}

void titles(const Picture& p, int8_t code) {
    read_message_file(kTexts);
    setusercharsize(3, 2, 3, 2);
    // Title positions count from the title box's corner. The viewport is confined to this function
    // because the later steps draw in screen coordinates.
    ScopedViewport inside(p.title_box());
    if (code == 1) {
        draw_message_line(0, 8, 8);
        picture_colour(WHITE);
        draw_message_line(1, 35, 27);
    } else {
        draw_message_line(8, 50, 10);
        draw_message_line(2, 28, 25);
    }
}

void mean_label(const Picture& p, const Shown& shown, float expected) {
    picture_colour(LIGHTCYAN);
    line(p.mu, p.xaxis - 100, p.mu, p.xaxis);
    char mean[20];
    real_text(mean, expected, shown.mean_digits);
    const int x = p.mu - 4 * static_cast<int>(std::strlen(mean));
    bitmap_text(x - 30, p.xaxis - 110, kMu);
    equals_value(x - 15, x, p.xaxis - 115, mean);
}

void legend(const Picture& p, const Shown& shown) {
    const int glyph_x = p.mu - 3 * p.omega - 40, line_x = p.mu - 3 * p.omega - 20;
    struct Row {
        const char* glyph;
        int colour, line, glyph_y, line_y;
    };
    const Row rows[] = {{"x", LIGHTGREEN, shown.legend_line, p.xaxis - 163, p.xaxis - 165},
                        {kMu, LIGHTCYAN, 3, p.xaxis - 148, p.xaxis - 150},
                        {kAlpha, LIGHTBLUE, 7, p.xaxis - 133, p.xaxis - 135}};
    setusercharsize(1, 1, 1, 1);
    for (const Row& row : rows) {
        picture_colour(row.colour);
        bitmap_text(glyph_x, row.glyph_y, row.glyph);
        picture_colour(YELLOW);
        draw_message_line(row.line, line_x, row.line_y);
    }
    // The x that the second and third lines end on.
    picture_colour(LIGHTGREEN);
    bitmap_text(p.mu - 3 * p.omega + 122, p.xaxis - 148, "x");
    bitmap_text(p.mu - 3 * p.omega + 158, p.xaxis - 133, "x");
    setusercharsize(3, 2, 3, 2);
}

// A marker beyond an end of the axis stands at that end with an arrow
// pointing past it; its label is kept inside the frame.
void marker(const Picture& p, int off, const std::string& statistic) {
    const bool beyond = std::abs(off) > p.reach();
    if (beyond) off = off > 0 ? p.reach() : -p.reach();
    const int x = p.mu + off;
    picture_colour(LIGHTGREEN);
    rectangle(x - 1, p.xaxis + 1, x + 1, p.xaxis + 20);
    if (beyond) {
        const char arrow[] = {static_cast<char>(off > 0 ? kRightArrow : kLeftArrow), 0};
        bitmap_text(off > 0 ? x + 4 : x - 11, p.xaxis + 7, arrow);
    }
    marker_label("x", x - 20, p.xaxis + 34, x - 10, x, p.xaxis + 30, statistic.c_str(),
                 p.mu + 4 * p.omega - 5);
}

void tail_label(const Picture& p, bool right, const std::string& probability) {
    const int x0 = right ? p.mu + 2 * p.omega : p.mu - 3 * p.omega;
    picture_colour(LIGHTBLUE);
    bitmap_text(x0 - 20, p.xaxis - 80, kAlpha);
    equals_value(x0 - 10, x0, p.xaxis - 84, probability.c_str());
}

// The area whose probability is shown.
bool shaded(int i, const Picture& p, const Shown& shown, int d) {
    switch (shown.tail) {
        case Tail::Lower:
            return i <= p.mu + d;
        case Tail::Upper:
            return i >= p.mu + d;
        case Tail::Both:
            break;
    }
    return std::abs(i - p.mu) >= std::abs(d);
}

// Fills the shaded columns between the axis and the curve, below its two
// pixels.
void shading(const Picture& p, const Shown& shown, int d) {
    setcolor(state().prettycolors ? LIGHTBLUE : LIGHTGRAY);
    for (int i = p.mu - p.span(); i <= p.mu + p.span(); ++i)
        if (shaded(i, p, shown, d)) line(i, p.xaxis - 1, i, p.row(i) + 1);
    if (!state().prettycolors) setcolor(WHITE);
}

}  // namespace

void normalcurveresults(int16_t mu, int16_t omega, int16_t xaxis, int16_t height, int8_t code) {
    const Shown* found = shown_for(code);
    if (found == nullptr) return;
    const Shown& shown = *found;
    const Picture p{mu, omega, xaxis, height};

    frames(p);
    titles(p, code);
    const float thismu = shown.expected();
    const float thisomega = shown.spread();

    picture_colour(LIGHTBLUE);
    line(mu - p.reach(), xaxis, mu + p.reach(), xaxis);
    const int curve = state().prettycolors ? LIGHTMAGENTA : WHITE;
    for (int i = mu - p.span(); i <= mu + p.span(); ++i) {
        putpixel(i, p.row(i), curve);
        putpixel(i, p.row(i) - 1, curve);
    }

    const std::string statistic = field_text(shown.statistic);
    const std::string probability = probability_of(shown.probability);
    mean_label(p, shown, thismu);
    legend(p, shown);

    const double deviation = shown.standardised
                                 ? std::atof(field_text(shown.standardised).c_str()) * thisomega
                                 : std::atof(statistic.c_str()) - thismu;
    marker(p, pixel_offset(deviation, thisomega, omega), statistic);

    // The label stands over the shaded tail: the statistic's side when both
    // tails are shaded.
    const double side =
        shown.count ? static_cast<double>(std::atol(statistic.c_str())) - thismu : deviation;
    const bool right = shown.tail == Tail::Both ? side > 0 : shown.tail == Tail::Upper;
    tail_label(p, right, probability);
    shading(p, shown, pixel_offset(side, thisomega, omega));

    small_font(3, 2);
    setcolor(WHITE);
}

}  // namespace quarvel

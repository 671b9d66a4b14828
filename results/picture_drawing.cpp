/*
 * Draws value labels for the curve pictures by splitting each value into a sign and a number, and
 * moves a whole marker label left when its value would overrun the right bound.
 */
#include "results/picture_drawing.h"

#include <cstdint>

#include "platform/graphics.h"
#include "state/program_state.h"

namespace quarvel {

void picture_colour(int c) {
    if (state().prettycolors) setcolor(c);
}

void bitmap_text(int x, int y, const char* text) {
    ScopedTextStyle keep;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(x, y, text);
}

void framed_box(const Rect& box) {
    clear_area(box);
    double_frame(box, 1);
}

Relation relation_of(const char* value) {
    // Both characters must match, so "< 1e-37" yields "<" and "1e-37". The number points into
    // `value`, which has to outlive the Relation.
    if (value[0] == '<' && value[1] == ' ') return {"<", value + 2};
    return {"=", value};
}

void equals_value(int equals_x, int value_x, int y, const char* value) {
    const Relation relation = relation_of(value);
    picture_colour(LIGHTGRAY);
    outtextxy(equals_x, y, relation.sign);
    picture_colour(WHITE);
    outtextxy(value_x, y, relation.number);
}

void marker_label(const char* glyph, int glyph_x, int glyph_y, int equals_x, int value_x, int y,
                  const char* value, int right) {
    // In 64 bits: `right` may be INT_MAX (no bound) and value_x far left.
    const int64_t over = int64_t{value_x} + textwidth(value) - right;
    // A value 60 wide at 600 with `right` 639 gives 21, and glyph, sign and number all move by
    // those 21 to keep their spacing.
    const int shift = over > 0 ? static_cast<int>(over) : 0;
    bitmap_text(glyph_x - shift, glyph_y, glyph);
    equals_value(equals_x - shift, value_x - shift, y, value);
}

}  // namespace quarvel

// Drawing steps the two curve pictures share: colours that change only in
// colour mode, glyphs in the 8x8 font among stroked text, framed boxes and
// the "= value" labels.
#pragma once

#include "ui/window.h"

namespace quarvel {

// Sets colour `c` in colour mode; monochrome keeps the current colour.
void picture_colour(int c);

// Draws `text` in the 8x8 bitmap font at (x, y) and puts the text style back.
void bitmap_text(int x, int y, const char* text);

// Clears `box` and outlines it twice, the second outline 1 pixel inside, in
// the current colour.
void framed_box(const Rect& box);

// The sign and the number of a label's value: "<" and "1e-37" for a value
// written "< 1e-37" (an underflowed probability), else "=" and the value.
struct Relation {
    const char* sign;
    const char* number;
};
Relation relation_of(const char* value);

// The sign of `value` (see relation_of) in colour 7 at (equals_x, y) and its
// number in colour 15 at (value_x, y), in the current font.
void equals_value(int equals_x, int value_x, int y, const char* value);

// The label under a marker: `glyph` in the 8x8 font at (glyph_x, glyph_y) in
// the current colour, then the sign and `value` as equals_value draws them, all
// moved left as far as needed for the value to end before column `right`.
void marker_label(const char* glyph, int glyph_x, int glyph_y, int equals_x, int value_x, int y,
                  const char* value, int right);

}  // namespace quarvel

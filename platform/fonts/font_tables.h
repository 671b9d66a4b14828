// The font tables generated at build time by fontgen from the installed
// console-data and hershey-fonts-data files.
#pragma once

#include <cstdint>

namespace quarvel {

// Code page 437 shapes, 8 rows per character, most significant bit leftmost.
extern const uint8_t kBitmapFont[256][8];

// A stroked glyph in Hershey units: x right, y down, base line at y = 9, cap
// line at y = -12. Points with x == kPenUp lift the pen before the next point.
inline constexpr int8_t kPenUp = -128;

struct StrokePoint {
    int8_t x, y;
};

struct StrokeGlyph {
    int8_t left, right;  // the advance runs from left to right
    uint16_t first;      // index of the first point
    uint16_t count;
};

// Glyphs for the printable ASCII codes 32..126 followed by a degree sign.
struct StrokeFont {
    const StrokeGlyph* glyphs;
    const StrokePoint* points;
};
inline constexpr int kStrokeGlyphCount = 96;

extern const StrokeFont kTriplexFont;
extern const StrokeFont kSmallFont;

}  // namespace quarvel

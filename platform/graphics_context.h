// The settings shared by the graphics sources, and the raster operations they
// build on. Coordinates here are absolute screen pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/graphics.h"

namespace quarvel {

// Inclusive rectangle that drawing may touch; it always lies on the screen.
struct ClipRect {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct GraphicsSettings {
    int width = 0, height = 0;
    viewporttype viewport{};
    int color = WHITE;
    int bkcolor = BLACK;
    fillsettingstype fill{SOLID_FILL, WHITE};
    textsettingstype text{DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT};
    int user_mx = 1, user_dx = 1, user_my = 1, user_dy = 1;
    bool monochrome = false;
};

GraphicsSettings& graphics_settings();

// The area drawing may touch: the viewport when it clips, else the screen.
ClipRect drawing_clip();

// How a colour is drawn: as it is in colour. In monochrome black stays black;
// lines, solid fills and text are white; single pixels keep their greys and
// are white otherwise; pattern fills keep dark grey and are light grey otherwise.
enum class ColourUse { Solid, Pixel, Pattern };
int drawn_colour(int color, ColourUse use);
// The colour clearing and the clear bits of patterns paint: black in monochrome.
int drawn_background();

void plot(int x, int y, int color, const ClipRect& clip);
// Calls `point(x, y)` for each pixel of the line, both end points included.
template <typename Point>
void trace_line(int x1, int y1, int x2, int y2, Point point) {
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2, sx = x1 < x2 ? 1 : -1;
    const int dy = -(y2 > y1 ? y2 - y1 : y1 - y2), sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        point(x1, y1);
        if (x1 == x2 && y1 == y2) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}
void draw_line(int x1, int y1, int x2, int y2, int color, const ClipRect& clip);
// Fills with the given colour (pattern bits set) and the background colour.
void fill_rect(int left, int top, int right, int bottom, const uint8_t pattern[8], int color,
               int bkcolor, const ClipRect& clip);

// Restarts the text cursor of console text at the top left.
void reset_console_cursor();
// Draws console text in the 8x8 font at the text cursor.
void draw_console_text(std::string_view text);

}  // namespace quarvel

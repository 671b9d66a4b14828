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
};

GraphicsSettings& graphics_settings();

// The area drawing may touch: the viewport when it clips, else the screen.
ClipRect drawing_clip();

void plot(int x, int y, int color, const ClipRect& clip);
void draw_line(int x1, int y1, int x2, int y2, int color, const ClipRect& clip);
// Fills with the given colour (pattern bits set) and the background colour.
void fill_rect(int left, int top, int right, int bottom, const uint8_t pattern[8], int color,
               int bkcolor, const ClipRect& clip);

// Restarts the text cursor of console text at the top left.
void reset_console_cursor();
// Draws console text in the 8x8 font at the text cursor.
void draw_console_text(std::string_view text);

}  // namespace quarvel

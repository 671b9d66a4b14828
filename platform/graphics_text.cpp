// Text in the 8x8 bitmap font and the stroked triplex and small fonts, and the
// console text drawn at the text cursor.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/drawing_audit.h"
#include "platform/fonts/font_tables.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/graphics_context.h"

namespace quarvel {

namespace {

// Pixels per Hershey unit at size 1: the small font advances about 6 pixels a
// capital (9 at 3/2); the triplex capitals are about 8 pixels high, so that at
// size 3 the whole font from its accent line to its descenders takes 35 pixels.
constexpr double kTriplexUnit = 0.36;
constexpr double kSmallUnit = 0.30;
// Hershey heights: the capitals run from y = -12 to the base line at y = 9.
constexpr int kBaseLine = 9;
constexpr int kCapHeight = 21;
constexpr int kBitmapCell = 8;
constexpr unsigned char kDegreeSign = 248;

const StrokeFont* stroke_font(int font) {
    return font == TRIPLEX_FONT ? &kTriplexFont : font == SMALL_FONT ? &kSmallFont : nullptr;
}

// A code without a stroked shape is drawn as a space.
const StrokeGlyph& stroke_glyph(const StrokeFont& font, unsigned char code) {
    if (code >= 32 && code < 127) return font.glyphs[code - 32];
    if (code == kDegreeSign) return font.glyphs[kStrokeGlyphCount - 1];
    return font.glyphs[0];
}

// The current size: pixels per Hershey unit across and up for the stroked
// fonts, the cell multiplier for the bitmap font.
struct TextScale {
    double x, y;
    int cell;
};

TextScale text_scale() {
    const GraphicsSettings& s = graphics_settings();
    const int size = s.text.charsize;
    if (s.text.font == DEFAULT_FONT) {
        const int cell = size == USER_CHAR_SIZE ? 1 : size;
        return TextScale{0, 0, cell};
    }
    const double unit = s.text.font == TRIPLEX_FONT ? kTriplexUnit : kSmallUnit;
    if (size == USER_CHAR_SIZE) {
        return TextScale{unit * s.user_mx / s.user_dx, unit * s.user_my / s.user_dy, 1};
    }
    return TextScale{unit * size, unit * size, 1};
}

int stroke_advance_units(const StrokeFont& font, const char* text) {
    int units = 0;
    for (const char* c = text; *c; ++c) {
        const StrokeGlyph& g = stroke_glyph(font, static_cast<unsigned char>(*c));
        units += g.right - g.left;
    }
    return units;
}

int round_pixel(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

// Where a text starts on the screen and which way it runs.
struct TextFrame {
    int x, y;
    bool vertical;
    // The screen pixel of the point `u` along the text and `v` down its glyphs.
    void map(int u, int v, int& sx, int& sy) const {
        sx = vertical ? x + v : x + u;
        sy = vertical ? y - u : y + v;
    }
};

// Places the text's origin so that its extent, `length` along the text and
// `depth` across it with its top edge at `top` from the origin, is justified
// on (x, y) of the viewport. Vertical text is justified in screen terms: its
// top edge is on the left and it runs upward from its origin.
TextFrame text_frame(int x, int y, double length, double depth, double top) {
    const GraphicsSettings& s = graphics_settings();
    const textsettingstype& t = s.text;
    auto part = [](int justify, int start, double extent) {
        return justify == start ? 0 : justify == CENTER_TEXT ? extent / 2 : extent;
    };
    x += s.viewport.left;
    y += s.viewport.top;
    if (t.direction == HORIZ_DIR) {
        return TextFrame{round_pixel(x - part(t.horiz, LEFT_TEXT, length)),
                         round_pixel(y - part(t.vert, TOP_TEXT, depth) - top), false};
    }
    return TextFrame{round_pixel(x - part(t.horiz, LEFT_TEXT, depth) - top),
                     round_pixel(y + part(t.vert, BOTTOM_TEXT, length)), true};
}

// The origin is the start of the text's base line.
template <typename Point>
void draw_stroked(int x, int y, const char* text, const StrokeFont& font, const TextScale& scale,
                  Point point) {
    const double depth = kCapHeight * scale.y;
    const TextFrame frame =
        text_frame(x, y, stroke_advance_units(font, text) * scale.x, depth, -depth);
    int pen = 0;
    for (const char* c = text; *c; ++c) {
        const StrokeGlyph& g = stroke_glyph(font, static_cast<unsigned char>(*c));
        bool lifted = true;
        int last_x = 0, last_y = 0;
        for (int i = 0; i < g.count; ++i) {
            const StrokePoint& p = font.points[g.first + i];
            if (p.x == kPenUp) {
                lifted = true;
                continue;
            }
            int nx, ny;
            frame.map(round_pixel((pen + p.x - g.left) * scale.x),
                      round_pixel((p.y - kBaseLine) * scale.y), nx, ny);
            if (!lifted) trace_line(last_x, last_y, nx, ny, point);
            last_x = nx;
            last_y = ny;
            lifted = false;
        }
        pen += g.right - g.left;
    }
}

// The origin is the top left of the first cell. The far edges of the text are
// its last pixels, so right and bottom justification put those on the point.
template <typename Point>
void draw_bitmap(int x, int y, const char* text, int cell, Point point) {
    const int side = kBitmapCell * cell;
    const int length = side * static_cast<int>(std::strlen(text));
    const TextFrame frame = text_frame(x, y, length > 0 ? length - 1 : 0, side - 1, 0);
    for (int i = 0; text[i]; ++i) {
        const uint8_t* rows = kBitmapFont[static_cast<unsigned char>(text[i])];
        for (int gy = 0; gy < kBitmapCell; ++gy) {
            for (int gx = 0; gx < kBitmapCell; ++gx) {
                if (!(rows[gy] & (0x80 >> gx))) continue;
                for (int a = 0; a < cell; ++a) {
                    for (int b = 0; b < cell; ++b) {
                        int px, py;
                        frame.map(i * side + gx * cell + a, gy * cell + b, px, py);
                        point(px, py);
                    }
                }
            }
        }
    }
}

// True when at least half the pixels of the smallest rectangle around
// `points` are white or light grey.
bool mostly_light_under(const std::vector<std::pair<int, int>>& points) {
    if (points.empty()) return false;
    int left = points[0].first, right = left, top = points[0].second, bottom = top;
    for (const auto& [x, y] : points) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const int width = graphics_settings().width;
    const uint8_t* pixels = surface_pixels();
    auto is_light = [](uint8_t c) { return c == WHITE || c == LIGHTGRAY; };
    long light = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            light += is_light(pixels[static_cast<std::size_t>(y) * width + x]);
    return 2 * light >= static_cast<long>(right - left + 1) * (bottom - top + 1);
}

// Draws `text` at (x, y) in the current font, giving each of its pixels to `point`.
template <typename Point>
void trace_text(int x, int y, const char* text, Point point) {
    const TextScale scale = text_scale();
    if (const StrokeFont* font = stroke_font(graphics_settings().text.font)) {
        draw_stroked(x, y, text, *font, scale, point);
    } else {
        draw_bitmap(x, y, text, scale.cell, point);
    }
}

struct ConsoleCursor {
    int column = 0, row = 0;
};
ConsoleCursor console_cursor;

// Moves the screen up one text row, clearing the row that comes free.
void scroll_console() {
    GraphicsSettings& s = graphics_settings();
    uint8_t* pixels = surface_pixels();
    const std::size_t row_bytes = static_cast<std::size_t>(s.width) * kBitmapCell;
    const std::size_t total = static_cast<std::size_t>(s.width) * s.height;
    std::memmove(pixels, pixels + row_bytes, total - row_bytes);
    std::memset(pixels + total - row_bytes, drawn_background(), row_bytes);
}

}  // namespace

void settextstyle(int font, int direction, int charsize) {
    if (font < DEFAULT_FONT || font > SMALL_FONT || direction < HORIZ_DIR || direction > VERT_DIR ||
        charsize < USER_CHAR_SIZE || charsize > 10)
        return;
    textsettingstype& t = graphics_settings().text;
    t.font = font;
    t.direction = direction;
    t.charsize = charsize;
}

void gettextsettings(textsettingstype* text) {
    if (text) *text = graphics_settings().text;
}

void settextjustify(int horiz, int vert) {
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) return;
    graphics_settings().text.horiz = horiz;
    graphics_settings().text.vert = vert;
}

void setusercharsize(int mx, int dx, int my, int dy) {
    if (mx <= 0 || dx <= 0 || my <= 0 || dy <= 0) return;
    GraphicsSettings& s = graphics_settings();
    s.user_mx = mx;
    s.user_dx = dx;
    s.user_my = my;
    s.user_dy = dy;
    s.text.charsize = USER_CHAR_SIZE;
}

void getusercharsize(int* mx, int* dx, int* my, int* dy) {
    const GraphicsSettings& s = graphics_settings();
    *mx = s.user_mx;
    *dx = s.user_dx;
    *my = s.user_my;
    *dy = s.user_dy;
}

void outtextxy(int x, int y, const char* text) {
    if (!text || !surface_pixels()) return;
    const GraphicsSettings& s = graphics_settings();
    const ClipRect clip = drawing_clip();
    int color = drawn_colour(s.color, ColourUse::Solid);
    int outside = 0;
    if (color != WHITE || !s.monochrome) {
        trace_text(x, y, text, [&](int px, int py) {
            outside += !clip.contains(px, py);
            plot(px, py, color, clip);
        });
    } else {
        // White text turns black on a light area: the area is known once all
        // the text's pixels are.
        std::vector<std::pair<int, int>> points;
        trace_text(x, y, text, [&](int px, int py) {
            if (clip.contains(px, py))
                points.emplace_back(px, py);
            else
                ++outside;
        });
        if (mostly_light_under(points)) color = BLACK;
        for (const auto& [px, py] : points) plot(px, py, color, clip);
    }
    note_text(text, x, y, outside);
    mark_surface_dirty();
}

int textwidth(const char* text) {
    if (!text) return 0;
    const TextScale scale = text_scale();
    if (const StrokeFont* font = stroke_font(graphics_settings().text.font)) {
        return round_pixel(stroke_advance_units(*font, text) * scale.x);
    }
    return kBitmapCell * scale.cell * static_cast<int>(std::strlen(text));
}

int textheight(const char* text) {
    if (!text) return 0;
    const TextScale scale = text_scale();
    if (stroke_font(graphics_settings().text.font)) return round_pixel(kCapHeight * scale.y);
    return kBitmapCell * scale.cell;
}

void reset_console_cursor() {
    console_cursor = ConsoleCursor{};
}

void draw_console_text(std::string_view text) {
    GraphicsSettings& s = graphics_settings();
    if (!surface_pixels()) return;
    const int columns = s.width / kBitmapCell, rows = s.height / kBitmapCell;
    const ClipRect screen{0, 0, s.width - 1, s.height - 1};
    const uint8_t solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            console_cursor.column = 0;
            if (c == '\n') ++console_cursor.row;
            continue;
        }
        if (console_cursor.row >= rows) {
            scroll_console();
            console_cursor.row = rows - 1;
        }
        const int x = console_cursor.column * kBitmapCell, y = console_cursor.row * kBitmapCell;
        fill_rect(x, y, x + kBitmapCell - 1, y + kBitmapCell - 1, solid, drawn_background(),
                  drawn_background(), screen);
        const uint8_t* glyph = kBitmapFont[static_cast<unsigned char>(c)];
        for (int gy = 0; gy < kBitmapCell; ++gy) {
            for (int gx = 0; gx < kBitmapCell; ++gx) {
                if (glyph[gy] & (0x80 >> gx)) plot(x + gx, y + gy, WHITE, screen);
            }
        }
        if (++console_cursor.column == columns) {
            console_cursor.column = 0;
            ++console_cursor.row;
        }
    }
    mark_surface_dirty();
}

}  // namespace quarvel

// The surface's life, the viewport, colours, fill styles and the primitives.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/drawing_audit.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/graphics_context.h"
#include "platform/program_end.h"
#include "platform/surface.h"

namespace quarvel {

namespace {

// Settings shared by the whole drawing interface; the text code reaches the same object through
// graphics_settings(). A width of 0 means that no surface is open: initgraph sets the size and
// closegraph puts the defaults back. The public operations shift viewport coordinates to absolute
// screen pixels, pass colours through drawn_colour, let plot or fill_rect do the clipping and
// storing, and mark the surface dirty last.
GraphicsSettings settings;

// Indexed directly by the FillPatterns values, so the rows must stay in the order of that enum.
// The range check in setfillstyle keeps the stored index inside the table.
const uint8_t kFillPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EMPTY_FILL
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SOLID_FILL
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LINE_FILL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LTSLASH_FILL
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // SLASH_FILL
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // BKSLASH_FILL
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // LTBKSLASH_FILL
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HATCH_FILL
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHATCH_FILL
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // INTERLEAVE_FILL
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WIDE_DOT_FILL
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CLOSE_DOT_FILL
};

bool valid_color(int color) {
    return color >= 0 && color < 16;
}

bool surface_open() {
    return settings.width > 0;
}

[[noreturn]] void fail_to_open(const std::string& why) {
    quarvel::end_program(1, "Cannot open the graphics display: " + why + "\n");
}

// Chooses the surface size for a driver and mode, filling in what DETECT found.
std::pair<int, int> surface_size(int* driver, int* mode) {
    // A null driver counts as DETECT, so the later branches may dereference `driver` freely.
    // `mode` can still be null there and is tested each time.
    const bool detect = !driver || *driver == DETECT;
    int height = 0;
    if (detect) {
        const char* wanted = std::getenv("QUARVEL_MODE");
        if (!wanted || !*wanted || std::strcmp(wanted, "480") == 0) {
            height = 480;
        } else if (std::strcmp(wanted, "350") == 0) {
            height = 350;
        } else {
            fail_to_open(std::string("QUARVEL_MODE must be 350 or 480, not \"") + wanted + "\"");
        }
    } else if (*driver == VGA && mode && *mode == VGAHI) {
        height = 480;
    } else if (*driver == EGA && mode && *mode == EGAHI) {
        height = 350;
    } else {
        fail_to_open("unsupported driver " + std::to_string(*driver) + " and mode " +
                     (mode ? std::to_string(*mode) : std::string("(none)")));
    }
    // Reports the choice back through whichever pointers were given. DETECT with QUARVEL_MODE at
    // 350 returns driver 3 and mode 1, whatever mode was passed in.
    if (driver) *driver = height == 480 ? VGA : EGA;
    if (mode) *mode = height == 480 ? VGAHI : EGAHI;
    return {640, height};
}

void normalize(int& a, int& b) {
    if (a > b) std::swap(a, b);
}

}  // namespace

GraphicsSettings& graphics_settings() {
    return settings;
}

// With no surface open this gives 0, 0, -1, -1, a rectangle that contains no pixel.
ClipRect drawing_clip() {
    ClipRect clip{0, 0, settings.width - 1, settings.height - 1};
    if (settings.viewport.clip) {
        clip = ClipRect{settings.viewport.left, settings.viewport.top, settings.viewport.right,
                        settings.viewport.bottom};
    }
    return clip;
}

void plot(int x, int y, int color, const ClipRect& clip) {
    if (!clip.contains(x, y)) {
        // Only pixels off the screen are reported. One that is on the screen but cut off by the
        // viewport is dropped silently.
        if (x < 0 || y < 0 || x >= settings.width || y >= settings.height) note_off_screen(x, y, 1);
        return;
    }
    // The clip test is the only bounds check before this write, so `clip` must lie on the screen.
    surface_pixels()[static_cast<std::size_t>(y) * settings.width + x] =
        static_cast<uint8_t>(color);
}

// Clipping happens pixel by pixel in plot, so the stretch of a line outside the clip is still
// walked, and its off-screen pixels are reported.
void draw_line(int x1, int y1, int x2, int y2, int color, const ClipRect& clip) {
    trace_line(x1, y1, x2, y2, [&](int x, int y) { plot(x, y, color, clip); });
}

int drawn_background() {
    return settings.monochrome ? BLACK : settings.bkcolor;
}

int drawn_colour(int color, ColourUse use) {
    if (!settings.monochrome || color == BLACK) return color;
    switch (use) {
        case ColourUse::Solid:
            return WHITE;
        case ColourUse::Pixel:
            return color == LIGHTGRAY || color == DARKGRAY ? color : WHITE;
        case ColourUse::Pattern:
            return color == DARKGRAY ? DARKGRAY : LIGHTGRAY;
    }
    return WHITE;
}

void fill_rect(int left, int top, int right, int bottom, const uint8_t pattern[8], int color,
               int bkcolor, const ClipRect& clip) {
    normalize(left, right);
    normalize(top, bottom);
    {
        // Counts the off-screen pixels before clipping, against the screen and not against `clip`.
        // On a 640x480 surface, (630, 0) to (649, 9) covers 20 * 10 = 200 pixels with 10 * 10 =
        // 100 on the screen, so 100 are reported. Each factor stops at 0 because two negative ones
        // would multiply to a positive count.
        const long width = right - left + 1, height = bottom - top + 1;
        const long on_screen =
            std::max(0L, long{std::min(right, settings.width - 1)} - std::max(left, 0) + 1) *
            std::max(0L, long{std::min(bottom, settings.height - 1)} - std::max(top, 0) + 1);
        note_off_screen(left, top, width * height - on_screen);
    }
    left = std::max(left, clip.left);
    top = std::max(top, clip.top);
    right = std::min(right, clip.right);
    bottom = std::min(bottom, clip.bottom);
    if (left > right || top > bottom) return;
    const auto on = static_cast<uint8_t>(color), off = static_cast<uint8_t>(bkcolor);
    for (int y = top; y <= bottom; ++y) {
        uint8_t* row = surface_pixels() + static_cast<std::size_t>(y) * settings.width;
        // One 8-pixel tile of this row, stored a tile at a time where aligned.
        uint8_t tile[8];
        // The pattern is picked by screen position, y & 7 and x & 7, not by the rectangle's
        // corner, so neighbouring fills join without a seam.
        for (int i = 0; i < 8; ++i) tile[i] = pattern[y & 7] & (0x80 >> i) ? on : off;
        int x = left;
        // Single pixels up to the next multiple of 8, whole tiles from there, then single pixels
        // for the rest. From x = 5 to 20 that is 5..7, one copy for 8..15, then 16..20.
        for (; x <= right && (x & 7); ++x) row[x] = tile[x & 7];
        for (; x + 7 <= right; x += 8) std::memcpy(row + x, tile, sizeof tile);
        for (; x <= right; ++x) row[x] = tile[x & 7];
    }
}

void initgraph(int* driver, int* mode, const char* /*path*/) {
    // Opening again first closes the running presenter and surface.
    if (surface_open()) closegraph();
    const auto [width, height] = surface_size(driver, mode);
    // Starts from the defaults so that nothing set earlier, monochrome included, carries over. The
    // size and the clipping viewport must be filled in after this.
    settings = GraphicsSettings{};
    settings.width = width;
    settings.height = height;
    settings.viewport = viewporttype{0, 0, width - 1, height - 1, 1};
    resize_surface(width, height, BLACK);
    reset_console_cursor();
    // With no presenter installed, drawing still works on the in-memory surface.
    if (Presenter* presenter = current_presenter()) {
        std::string error;
        if (!presenter->open(width, height, &error)) {
            // Undoes the opening before the program ends, so that surface_open() is false again
            // and closegraph would do nothing.
            resize_surface(0, 0, BLACK);
            settings = GraphicsSettings{};
            fail_to_open(error.empty() ? "the presenter failed" : error);
        }
    }
    // Console text is sent to the surface only once the surface and presenter are both ready.
    set_console_screen_writer(draw_console_text);
}

void closegraph() {
    if (!surface_open()) return;
    // Console output is detached first and the presenter closed next, while the pixels still
    // exist; the surface is released after both. A second call returns at the check above.
    set_console_screen_writer(nullptr);
    if (Presenter* presenter = current_presenter()) presenter->close();
    resize_surface(0, 0, BLACK);
    settings = GraphicsSettings{};
}

// Gives -1 while no surface is open.
int getmaxx() {
    return settings.width - 1;
}

int getmaxy() {
    return settings.height - 1;
}

void cleardevice() {
    if (!surface_open()) return;
    // EMPTY_FILL has no set bits, so the colour argument 0 never shows and only the background is
    // painted. The viewport is neither used nor changed.
    fill_rect(0, 0, settings.width - 1, settings.height - 1, kFillPatterns[EMPTY_FILL], 0,
              drawn_background(), ClipRect{0, 0, settings.width - 1, settings.height - 1});
    mark_surface_dirty();
}

void setviewport(int left, int top, int right, int bottom, int clip) {
    // These corners are absolute, not relative to the current viewport. The check keeps the
    // viewport on the screen, which drawing_clip relies on, and rejects every call while the width
    // and height are 0.
    if (left < 0 || top < 0 || right >= settings.width || bottom >= settings.height ||
        left > right || top > bottom)
        return;
    settings.viewport = viewporttype{left, top, right, bottom, clip ? 1 : 0};
}

void clearviewport() {
    if (!surface_open()) return;
    const viewporttype& v = settings.viewport;
    fill_rect(v.left, v.top, v.right, v.bottom, kFillPatterns[EMPTY_FILL], 0, drawn_background(),
              ClipRect{v.left, v.top, v.right, v.bottom});
    mark_surface_dirty();
}

void getviewsettings(viewporttype* viewport) {
    if (viewport) *viewport = settings.viewport;
}

void setcolor(int color) {
    if (valid_color(color)) settings.color = color;
}

int getcolor() {
    return settings.color;
}

void setbkcolor(int color) {
    if (valid_color(color)) settings.bkcolor = color;
}

int getbkcolor() {
    return settings.bkcolor;
}

// Affects later drawing only, since the surface holds colours that were already mapped when they
// were drawn.
void setmonochrome(bool on) {
    settings.monochrome = on;
}

void setfillstyle(int pattern, int color) {
    if (pattern < EMPTY_FILL || pattern > CLOSE_DOT_FILL || !valid_color(color)) return;
    settings.fill = fillsettingstype{pattern, color};
}

void getfillsettings(fillsettingstype* fill) {
    if (fill) *fill = settings.fill;
}

void bar(int left, int top, int right, int bottom) {
    if (!surface_open()) return;
    const int x = settings.viewport.left, y = settings.viewport.top;
    const int pattern = settings.fill.pattern;
    const ColourUse use = pattern == SOLID_FILL ? ColourUse::Solid : ColourUse::Pattern;
    fill_rect(left + x, top + y, right + x, bottom + y, kFillPatterns[pattern],
              drawn_colour(settings.fill.color, use), drawn_background(), drawing_clip());
    mark_surface_dirty();
}

void bar3d(int left, int top, int right, int bottom, int depth, int topflag) {
    // The corners are ordered first because the side is built on `right` and the top edge on
    // `top`. For (10, 20) to (50, 80) with depth 8, the side runs from (50, 80) to (58, 72) and up
    // to (58, 12), and the top starts from (10, 20) to (18, 12).
    normalize(left, right);
    normalize(top, bottom);
    bar(left, top, right, bottom);
    rectangle(left, top, right, bottom);
    if (depth <= 0) return;
    line(right, bottom, right + depth, bottom - depth);
    line(right + depth, bottom - depth, right + depth, top - depth);
    if (!topflag) return;
    line(right, top, right + depth, top - depth);
    line(left, top, left + depth, top - depth);
    line(left + depth, top - depth, right + depth, top - depth);
}

void rectangle(int left, int top, int right, int bottom) {
    line(left, top, right, top);
    line(right, top, right, bottom);
    line(right, bottom, left, bottom);
    line(left, bottom, left, top);
}

void line(int x1, int y1, int x2, int y2) {
    if (!surface_open()) return;
    const int x = settings.viewport.left, y = settings.viewport.top;
    draw_line(x1 + x, y1 + y, x2 + x, y2 + y, drawn_colour(settings.color, ColourUse::Solid),
              drawing_clip());
    mark_surface_dirty();
}

void putpixel(int x, int y, int color) {
    if (!surface_open() || !valid_color(color)) return;
    plot(x + settings.viewport.left, y + settings.viewport.top,
         drawn_colour(color, ColourUse::Pixel), drawing_clip());
    mark_surface_dirty();
}

// Reads whatever is stored, even outside a clipping viewport. In monochrome a pixel put as RED
// reads back as WHITE.
int getpixel(int x, int y) {
    x += settings.viewport.left;
    y += settings.viewport.top;
    // With no surface the width is 0, so this returns before the null pixel pointer is used.
    if (x < 0 || y < 0 || x >= settings.width || y >= settings.height) return 0;
    return surface_pixels()[static_cast<std::size_t>(y) * settings.width + x];
}

}  // namespace quarvel

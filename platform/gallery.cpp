// quarvel-gallery [FILE.png]: draws every primitive, fill pattern, colour and
// font of the graphics surface on one 640x480 screen and writes it as a PNG
// (gallery.png in the current folder by default).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/program_end.h"
#include "platform/surface.h"

namespace quarvel {

namespace {

// Changes the colour, font and justification and does not restore them. Callers set their own
// colour afterwards, and draw_glyph_table and draw_palette rely on the left/top justification left
// here.
void label(int x, int y, const char* text) {
    setcolor(LIGHTGRAY);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(x, y, text);
}

void draw_title() {
    setcolor(YELLOW);
    line(0, 40, getmaxx(), 40);
    setcolor(WHITE);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(getmaxx() / 2, 20, "Graphics Gallery: Triplex size 3");
}

// One line of sample text per size; returns the y below the last line.
int draw_font_samples(int font, const char* name, int y) {
    struct Size {
        const char* text;
        int charsize, mx, dx;
        int colour;
    };
    // The mx and dx factors apply only to the USER_CHAR_SIZE rows and serve for both width and
    // height, so letters keep their proportions.
    const Size sizes[] = {{"1/1", USER_CHAR_SIZE, 1, 1, LIGHTGREEN},
                          {"3/2", USER_CHAR_SIZE, 3, 2, LIGHTCYAN},
                          {"5/4", USER_CHAR_SIZE, 5, 4, YELLOW},
                          {"2", 2, 0, 0, LIGHTMAGENTA},
                          {"3", 3, 0, 0, LIGHTRED}};
    settextjustify(LEFT_TEXT, TOP_TEXT);
    for (const Size& size : sizes) {
        if (size.charsize == USER_CHAR_SIZE) {
            settextstyle(font, HORIZ_DIR, USER_CHAR_SIZE);
            setusercharsize(size.mx, size.dx, size.mx, size.dx);
        } else {
            settextstyle(font, HORIZ_DIR, size.charsize);
        }
        const std::string text = std::string(name) + " " + size.text + ": Ag 0.05";
        setcolor(size.colour);
        outtextxy(8, y, text.c_str());
        // textheight measures in the style just set, so the step follows each size. Stroked fonts
        // get half a height more because the tail of the g hangs below the base line; the 8x8 cell
        // already contains it.
        y += textheight("H") + (font == DEFAULT_FONT ? 2 : textheight("H") / 2 + 2);
    }
    return y;
}

void draw_glyph_table(int x, int y) {
    label(x, y, "8x8 font, codes 0-255");
    setcolor(WHITE);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    for (int code = 0; code < 256; ++code) {
        // Code 0 makes an empty string, so the first cell stays blank. Code 65 falls in column 1,
        // row 4, at (x + 10, y + 52).
        const char text[2] = {static_cast<char>(code), 0};
        outtextxy(x + 10 * (code % 16), y + 12 + 10 * (code / 16), text);
    }
}

void draw_palette(int x, int y) {
    label(x, y, "Palette 0-15");
    for (int c = 0; c < 16; ++c) {
        setfillstyle(SOLID_FILL, c);
        // Eight swatches a row: colour 10 lands at (x + 72, y + 42).
        const int sx = x + 36 * (c % 8), sy = y + 12 + 30 * (c / 8);
        bar(sx, sy, sx + 32, sy + 26);
        // White on the white swatch would not show, so that one gets a dark outline and number.
        // The outline comes after the bar, which would otherwise paint over it.
        setcolor(c == WHITE ? DARKGRAY : WHITE);
        rectangle(sx, sy, sx + 32, sy + 26);
        const std::string number = std::to_string(c);
        outtextxy(sx + 3, sy + 3, number.c_str());
    }
}

void draw_patterns(int x, int y) {
    label(x, y, "Fill patterns 0-11, black and blue");
    const int colours[] = {LIGHTGREEN, YELLOW, LIGHTMAGENTA};
    for (int row = 0; row < 3; ++row) {
        // The background colour is used when a bar is drawn and earlier pixels keep theirs, so
        // changing it here turns only the third row blue.
        setbkcolor(row == 2 ? BLUE : BLACK);
        for (int p = EMPTY_FILL; p <= CLOSE_DOT_FILL; ++p) {
            setfillstyle(p, colours[row]);
            const int bx = x + 28 * p, by = y + 12 + 22 * row;
            bar(bx, by, bx + 24, by + 18);
        }
    }
    // Put back so that later drawing does not inherit the blue.
    setbkcolor(BLACK);
}

void draw_primitives(int x, int y) {
    label(x, y, "line rect bar bar3d pixels");
    setcolor(LIGHTCYAN);
    // A fan from one corner: the far end moves from (x, y + 42) at i = 0 to (x + 40, y + 22) at i
    // = 8, giving slopes on both sides of 45 degrees.
    for (int i = 0; i <= 8; ++i) line(x, y + 62, x + 5 * i, y + 22 + 5 * (8 - i) / 2);
    line(x + 40, y + 14, x + 40, y + 62);
    setcolor(YELLOW);
    rectangle(x + 48, y + 22, x + 78, y + 62);
    setfillstyle(SOLID_FILL, RED);
    bar(x + 86, y + 22, x + 106, y + 62);
    setcolor(WHITE);
    setfillstyle(INTERLEAVE_FILL, GREEN);
    // The three boxes cover the cases of bar3d: depth with a top, depth without one, and depth 0
    // with the top flag set.
    bar3d(x + 114, y + 30, x + 136, y + 62, 8, 1);
    setfillstyle(SOLID_FILL, BLUE);
    bar3d(x + 152, y + 30, x + 174, y + 62, 8, 0);
    bar3d(x + 188, y + 42, x + 202, y + 62, 0, 1);
    for (int i = 0; i < 16; ++i) putpixel(x + 208 + 2 * (i % 4), y + 40 + 2 * (i / 4), i);
}

void draw_vertical_text(int x, int y) {
    setcolor(LIGHTGREEN);
    // Vertical text reads upwards, so bottom justification makes all three strings start at y and
    // climb.
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    settextstyle(SMALL_FONT, VERT_DIR, USER_CHAR_SIZE);
    setusercharsize(5, 4, 5, 4);
    outtextxy(x, y, "Small 5/4 up");
    setcolor(YELLOW);
    settextstyle(TRIPLEX_FONT, VERT_DIR, 2);
    outtextxy(x + 16, y, "Triplex 2 up");
    setcolor(WHITE);
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    // Code 24 is an arrow shape outside printable ASCII, so it is shown in the bitmap font; the
    // stroked fonts would draw a space.
    outtextxy(x + 38, y, "8x8 up \x18");
}

void draw_clipping(int x, int y) {
    label(x, y, "clip on/off");
    for (int clip = 1; clip >= 0; --clip) {
        const int left = x + 10 + (1 - clip) * 56, top = y + 24;
        setcolor(DARKGRAY);
        // The frame lies one pixel outside the 40x40 viewport, and is drawn before setviewport
        // because it uses screen coordinates.
        rectangle(left - 1, top - 1, left + 40, top + 40);
        setviewport(left, top, left + 39, top + 39, clip);
        setcolor(LIGHTRED);
        // These coordinates count from the viewport's corner and run past its 0..39 range at both
        // ends, so the line crosses the frame only when clipping is off.
        line(-10, -10, 50, 50);
        settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        setcolor(WHITE);
        outtextxy(-8, 12, "Clip");
        // Needed before the next pass and the later drawing functions, which all place things in
        // screen coordinates.
        setviewport(0, 0, getmaxx(), getmaxy(), 1);
    }
}

void draw_save_restore(int x, int y) {
    label(x, y, "get/putimage");
    setfillstyle(XHATCH_FILL, LIGHTBLUE);
    bar(x, y + 24, x + 40, y + 64);
    setcolor(YELLOW);
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(3, 2, 3, 2);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(x + 20, y + 44, "Save");
    // The size is asked for with the same corners as getimage, which leaves a block that is too
    // small untouched.
    std::vector<unsigned char> saved(imagesize(x, y + 24, x + 40, y + 64));
    getimage(x, y + 24, x + 40, y + 64, saved);
    // Scribble over the saved area, put it back, and show a second copy.
    setfillstyle(SOLID_FILL, RED);
    bar(x + 5, y + 30, x + 35, y + 60);
    // Must cover the red square completely; any red left in the picture means the restore failed.
    putimage(x, y + 24, saved, COPY_PUT);
    putimage(x + 48, y + 24, saved, COPY_PUT);
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    return quarvel::run_program([&] {
        const std::string path = argc > 1 ? argv[1] : "gallery.png";
        // The mode is named outright because the layout needs 640x480, while DETECT could pick
        // 640x350 from the environment.
        int driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");

        draw_title();
        label(8, 46, "Triplex");
        // Each sample block returns where it ended, and the next label starts there, so the column
        // adapts to the font heights.
        int y = draw_font_samples(TRIPLEX_FONT, "Triplex", 58);
        label(8, y, "Small");
        y = draw_font_samples(SMALL_FONT, "Small", y + 12);
        label(8, y, "8x8 (3/2 and 5/4 draw at size 1)");
        draw_font_samples(DEFAULT_FONT, "8x8", y + 12);

        draw_glyph_table(470, 46);
        draw_primitives(420, 234);
        draw_clipping(420, 312);
        draw_save_restore(530, 312);
        draw_vertical_text(360, 390);
        draw_patterns(8, 396);
        draw_palette(350, 396);

        std::string error;
        // The picture must be written before closegraph, which releases the surface. The result is
        // kept so that the surface is closed on failure as well.
        const bool written = write_surface_png(path, &error);
        closegraph();
        if (!written) {
            std::fprintf(stderr, "quarvel-gallery: %s\n", error.c_str());
            return 1;
        }
        return 0;
    });
}

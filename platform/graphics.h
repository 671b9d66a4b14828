// The classic 16-colour PC graphics interface, drawn on the in-memory surface
// of surface.h. Coordinates are pixels relative to the current viewport; every
// drawing operation marks the surface dirty.
#pragma once

#include <span>

namespace quarvel {

// Drivers and modes for initgraph. DETECT picks 640x480 (VGA, VGAHI), or
// 640x350 (EGA, EGAHI) when the environment variable QUARVEL_MODE is 350.
enum GraphicsDriver { DETECT = 0, EGA = 3, VGA = 9 };
enum GraphicsMode { EGAHI = 1, VGAHI = 2 };

enum Colors {
    BLACK,
    BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    LIGHTGRAY,
    DARKGRAY,
    LIGHTBLUE,
    LIGHTGREEN,
    LIGHTCYAN,
    LIGHTRED,
    LIGHTMAGENTA,
    YELLOW,
    WHITE
};

// The predefined 8x8 fill patterns, aligned to the screen. Set bits take the
// fill colour, clear bits the background colour.
enum FillPatterns {
    EMPTY_FILL,
    SOLID_FILL,
    LINE_FILL,
    LTSLASH_FILL,
    SLASH_FILL,
    BKSLASH_FILL,
    LTBKSLASH_FILL,
    HATCH_FILL,
    XHATCH_FILL,
    INTERLEAVE_FILL,
    WIDE_DOT_FILL,
    CLOSE_DOT_FILL
};

enum Fonts { DEFAULT_FONT, TRIPLEX_FONT, SMALL_FONT };
enum TextDirection { HORIZ_DIR, VERT_DIR };
// Character size 0 scales the stroked fonts by the setusercharsize factors.
enum { USER_CHAR_SIZE = 0 };
enum HorizontalJustify { LEFT_TEXT = 0, RIGHT_TEXT = 2 };
enum VerticalJustify { BOTTOM_TEXT = 0, TOP_TEXT = 2 };
enum { CENTER_TEXT = 1 };
enum PutImageOp { COPY_PUT = 0 };

struct viewporttype {
    int left, top, right, bottom;
    int clip;
};

struct fillsettingstype {
    int pattern;
    int color;
};

struct textsettingstype {
    int font;
    int direction;
    int charsize;
    int horiz;
    int vert;
};

// Opens the surface and the installed presenter, and resets every setting:
// full-screen viewport with clipping, colour WHITE on BLACK, solid white fill,
// the 8x8 font at size 1, left/top justification. The fonts are built in, so
// `path` is not used. A display that cannot be opened, or a driver and mode
// that name no supported surface, ends the program with one line on standard
// error and exit status 1. On return `driver` and `mode` hold what was opened.
void initgraph(int* driver, int* mode, const char* path);
// Closes the presenter and releases the surface.
void closegraph();
int getmaxx();
int getmaxy();

// Fills the whole screen with the background colour.
void cleardevice();
// Out-of-screen or inverted corners leave the viewport unchanged.
void setviewport(int left, int top, int right, int bottom, int clip);
// Fills the viewport with the background colour.
void clearviewport();
void getviewsettings(viewporttype* viewport);

// Colours outside 0..15 are ignored.
void setcolor(int color);
int getcolor();
// The colour that clearing, EMPTY_FILL and the clear bits of patterns paint.
// Pixels already drawn keep their colour.
void setbkcolor(int color);
int getbkcolor();
// Two-level drawing until the next initgraph (which starts in colour): black
// stays black; lines, solid fills and text are white; single pixels keep
// their greys and are white otherwise; pattern fills keep dark grey and are
// light grey otherwise; clearing and the clear bits of patterns paint black
// whatever the background colour; text is black where at least half of the
// area it covers is light. The colours set are kept as given.
void setmonochrome(bool on);
// Unknown patterns or colours are ignored.
void setfillstyle(int pattern, int color);
void getfillsettings(fillsettingstype* fill);

// Fills the rectangle with the fill style, without an outline.
void bar(int left, int top, int right, int bottom);
// Fills the face, outlines it in the current colour and adds the right side
// `depth` pixels deep and, when `topflag` is set, the top.
void bar3d(int left, int top, int right, int bottom, int depth, int topflag);
void rectangle(int left, int top, int right, int bottom);
// Both end points are drawn.
void line(int x1, int y1, int x2, int y2);
void putpixel(int x, int y, int color);
// 0 outside the screen.
int getpixel(int x, int y);

// `font` is DEFAULT_FONT (8x8 bitmap), TRIPLEX_FONT or SMALL_FONT (stroked);
// `charsize` 1..10 multiplies the size, USER_CHAR_SIZE uses the factors of
// setusercharsize (the bitmap font is then drawn at size 1).
void settextstyle(int font, int direction, int charsize);
void gettextsettings(textsettingstype* text);
void settextjustify(int horiz, int vert);
// Scales the stroked fonts by mx/dx across and my/dy up, and selects
// USER_CHAR_SIZE. Factors that are not positive are ignored.
void setusercharsize(int mx, int dx, int my, int dy);
// Draws code page 437 text in the current colour. Horizontal text is justified
// on its width and, vertically, on the capitals (stroked fonts: cap line to
// base line) or the 8x8 cell; vertical text reads bottom to top, rotated a
// quarter turn counter-clockwise, and is justified the same way in screen terms.
// The stroked fonts draw codes they have no shape for (all but 32..126 and the
// degree sign 248) as spaces.
void outtextxy(int x, int y, const char* text);
// Length and height of the text in pixels, in the current font and size.
int textwidth(const char* text);
int textheight(const char* text);

// Size in bytes of a saved rectangle: a 4-byte header and one byte a pixel.
unsigned imagesize(int left, int top, int right, int bottom);
// Saves the rectangle into `image`, which must hold imagesize bytes; a smaller
// block is left untouched. Pixels outside the screen are saved as 0.
void getimage(int left, int top, int right, int bottom, std::span<unsigned char> image);
// Puts a saved rectangle back with its top left at (left, top), clipped like
// all drawing. A block shorter than its header says is not drawn; only
// COPY_PUT is supported.
void putimage(int left, int top, std::span<const unsigned char> image, int op);

// The factors of the last setusercharsize (1/1 across and up at start).
void getusercharsize(int* mx, int* dx, int* my, int* dy);

}  // namespace quarvel

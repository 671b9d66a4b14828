// Text in the three fonts: glyph shapes, justification, direction, scaling.
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "platform/drawing_audit.h"
#include "tests/platform/graphics_fixture.h"

namespace quarvel {

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Collects the screen positions of one palette colour as a set, so two drawings can be compared
// pixel for pixel, or one with a shape computed from the other, whatever order the pixels were
// drawn in.
Pixels pixels_of(int colour) {
    const SurfaceView v = surface_view();
    Pixels set;
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x)
            if (v.pixels[y * v.width + x] == colour) set.emplace(x, y);
    return set;
}

// Selects a font scaled by user factors: mx / dx for the width and my / dy for the height. Passing
// 3, 2, 5, 4 gives 1.5 times the width and 1.25 times the height of size 1.
void use_font(int font, int mx, int dx, int my, int dy) {
    settextstyle(font, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(mx, dx, my, dy);
}

// The audit the tours run: a text that loses pixels to the viewport that clips
// it, or to the screen's edge, is recorded with where it was drawn; a whole
// one, or one drawn while the audit is off, is not.
TEST_F(GraphicsTest, TextsCutByTheirViewportOrTheScreenAreRecorded) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    audit_drawing(true);
    setviewport(100, 100, 139, 119, 1);
    outtextxy(0, 0, "FIVE");     // 32 pixels wide: whole
    // Six characters of 8 pixels starting at 10 end at column 57, but the viewport is 40 wide and
    // ends at 39. The text above ends at 31 and fits.
    outtextxy(10, 0, "CUT IT");  // runs past the right edge
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
    // Clipping is off here, yet the text starts at 635 and is 24 pixels wide, so the screen's own
    // edge cuts it.
    outtextxy(getmaxx() - 4, 10, "OFF");  // runs off the screen
    audit_drawing(false);
    outtextxy(getmaxx() - 4, 30, "UNSEEN");
    const std::vector<CutText>& cut = cut_texts();
    // This has to be an ASSERT, since the lines below index the list.
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].text, "CUT IT");
    // The position is kept as it was passed, relative to the viewport, while the viewport's right
    // edge is a screen column.
    EXPECT_EQ(cut[0].x, 10);
    EXPECT_EQ(cut[0].viewport_right, 139);
    EXPECT_GT(cut[0].outside, 0);
    EXPECT_EQ(cut[1].text, "OFF");
    // Switching the audit on starts an empty record. The cut reference is not used after this
    // point, as it refers to the list being emptied.
    audit_drawing(true);
    EXPECT_TRUE(cut_texts().empty());
    audit_drawing(false);
}

// The same audit counts the pixels of shapes that fall past the screen's
// edges, not those a clipping viewport keeps out.
TEST_F(GraphicsTest, ShapesPastTheScreensEdgesAreRecorded) {
    audit_drawing(true);
    setviewport(100, 100, 139, 119, 1);
    bar(0, 0, 100, 100);  // clipped by the viewport alone
    line(0, 0, 200, 0);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    // Both shapes above stay on the screen even without the viewport, reaching at most column 300
    // and row 200, so nothing has been counted yet.
    EXPECT_EQ(off_screen().pixels, 0);
    bar(getmaxx() - 1, 10, getmaxx() + 2, 11);  // 2 columns of 2 rows beyond
    line(5, getmaxy() - 1, 5, getmaxy() + 3);   // 3 pixels beyond
    audit_drawing(false);
    bar(getmaxx(), 0, getmaxx() + 50, 50);  // while the audit is off
    // The bar loses columns 640 and 641 in 2 rows, the line rows 480 to 482: 4 + 3 = 7.
    EXPECT_EQ(off_screen().pixels, 7);
    // The first position is where the first offending shape starts, not its first lost pixel,
    // which would be at column 640.
    EXPECT_EQ(off_screen().first_x, getmaxx() - 1);
    EXPECT_EQ(off_screen().first_y, 10);
}

// Draws each character alone and reads its cell back as text, so a mismatch shows the row that
// differs. The expected rows run from top to bottom, with # for a set pixel.
TEST_F(GraphicsTest, BitmapFontHoldsTheCodePage437Shapes) {
    struct Case {
        unsigned char code;
        const char* rows[8];
    };
    const Case cases[] = {
        {4,
         {"...#....", "..###...", ".#####..", "#######.", ".#####..", "..###...", "...#....",
          "........"}},
        {16,
         {"#.......", "###.....", "#####...", "#######.", "#####...", "###.....", "#.......",
          "........"}},
        {17,
         {"......#.", "....###.", "..#####.", "#######.", "..#####.", "....###.", "......#.",
          "........"}},
        {24,
         {"...##...", "..####..", ".######.", "...##...", "...##...", "...##...", "...##...",
          "........"}},
        {25,
         {"...##...", "...##...", "...##...", "...##...", ".######.", "..####..", "...##...",
          "........"}},
        {26,
         {"........", "...##...", "....##..", "#######.", "....##..", "...##...", "........",
          "........"}},
        {27,
         {"........", "..##....", ".##.....", "#######.", ".##.....", "..##....", "........",
          "........"}},
        {224,
         {"........", "........", ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.",
          "........"}},
        {230,
         {"........", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".#####..", ".##.....",
          "##......"}},
        {'A',
         {"..##....", ".####...", "##..##..", "##..##..", "######..", "##..##..", "##..##..",
          "........"}},
        {' ',
         {"........", "........", "........", "........", "........", "........", "........",
          "........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        cleardevice();
        // The cast carries codes above 127 in a plain char, and the zero ends the string.
        const char text[2] = {static_cast<char>(c.code), 0};
        outtextxy(16, 24, text);
        for (int y = 0; y < 8; ++y) {
            std::string row;
            for (int x = 0; x < 8; ++x) row += at(16 + x, 24 + y) == WHITE ? '#' : '.';
            EXPECT_EQ(row, c.rows[y]) << "row " << y;
        }
        // The same count on the whole screen and in the cell means that no pixel fell outside it.
        // The cell lies away from the screen's corner, so strays to the left or above would show
        // too.
        EXPECT_EQ(count(0, 0, 639, 479, WHITE), count(16, 24, 23, 31, WHITE));
    }
}

TEST_F(GraphicsTest, BitmapTextScalesByWholeCharacterSizes) {
    const std::string text = "A\x10";
    outtextxy(0, 0, text.c_str());
    const Pixels one = pixels_of(WHITE);
    cleardevice();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    EXPECT_EQ(textwidth(text.c_str()), 48);
    EXPECT_EQ(textheight(text.c_str()), 24);
    outtextxy(0, 0, text.c_str());
    Pixels expected;
    for (const auto& [x, y] : one)
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) expected.emplace(3 * x + a, 3 * y + b);
    EXPECT_EQ(pixels_of(WHITE), expected);

    // The user factors scale only the stroked fonts.
    cleardevice();
    // The factors ask for three times the size, but the bitmap font must measure and draw exactly
    // as at size 1.
    use_font(DEFAULT_FONT, 3, 1, 3, 1);
    EXPECT_EQ(textwidth(text.c_str()), 16);
    outtextxy(0, 0, text.c_str());
    EXPECT_EQ(pixels_of(WHITE), one);
}

TEST_F(GraphicsTest, BitmapTextIsJustifiedOnItsCells) {
    struct Case {
        int horiz, vert;
        int left, top;  // of the 16x8 text justified on (100, 50)
    };
    // The offsets are taken from the last pixel: centred is 100 - 15 / 2 = 93 and right is 100 -
    // 15 = 85, so right-justified text ends on x itself. Vertically 7 / 2 = 3 and 7 give 47 and
    // 43.
    const Case cases[] = {{LEFT_TEXT, TOP_TEXT, 100, 50},    {CENTER_TEXT, TOP_TEXT, 93, 50},
                          {RIGHT_TEXT, TOP_TEXT, 85, 50},    {LEFT_TEXT, CENTER_TEXT, 100, 47},
                          {LEFT_TEXT, BOTTOM_TEXT, 100, 43}, {RIGHT_TEXT, BOTTOM_TEXT, 85, 43},
                          {CENTER_TEXT, CENTER_TEXT, 93, 47}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horiz << "/" << c.vert);
        cleardevice();
        settextjustify(c.horiz, c.vert);
        // Solid cells fill their whole 8 by 8 area, so the box drawn is the box of the cells.
        outtextxy(100, 50, "\xDB\xDB");
        const Box box = drawn();
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.top, c.top);
        EXPECT_EQ(box.right, c.left + 15);
        EXPECT_EQ(box.bottom, c.top + 7);
    }
}

TEST_F(GraphicsTest, VerticalBitmapTextIsTurnedCounterClockwise) {
    const char* text = "Ab\x18";
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    outtextxy(100, 100, text);
    const Pixels across = pixels_of(WHITE);
    cleardevice();
    settextstyle(DEFAULT_FONT, VERT_DIR, 2);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    outtextxy(300, 400, text);
    Pixels expected;
    // The turn maps steps to the right into steps up, and steps down into steps to the right. A
    // pixel at (110, 104) must appear at (304, 390).
    for (const auto& [x, y] : across) expected.emplace(300 + (y - 100), 400 - (x - 100));
    EXPECT_EQ(pixels_of(WHITE), expected);

    // Justified in screen terms: right edge on x, top end on y.
    cleardevice();
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    outtextxy(300, 100, text);
    const Box box = drawn();
    EXPECT_LE(box.right, 300);
    // At size 2 an empty bottom row of a glyph is two pixels, and after the turn it lies on the
    // right, so the ink may stop at 298.
    EXPECT_GE(box.right, 300 - 2);
    EXPECT_GE(box.top, 100);
    // Three characters of 16 pixels make the text 48 long, so it ends at 147 at the latest.
    EXPECT_LE(box.bottom, 100 + 47);
}

struct StrokedFont {
    int font;
    const char* name;
};
const StrokedFont kStrokedFonts[] = {{TRIPLEX_FONT, "triplex"}, {SMALL_FONT, "small"}};

TEST_F(GraphicsTest, StrokedTextIsJustifiedOnItsWidthAndCapitals) {
    for (const StrokedFont& f : kStrokedFonts) {
        SCOPED_TRACE(f.name);
        use_font(f.font, 3, 2, 3, 2);
        const char* text = "HEH";
        const int width = textwidth(text), height = textheight(text);
        // The justification values serve as indexes here, so the loops rely on each of them being
        // 0, 1 or 2.
        Box boxes[3][3];
        for (int h = 0; h < 3; ++h) {
            for (int v = 0; v < 3; ++v) {
                cleardevice();
                settextjustify(h, v);
                outtextxy(300, 200, text);
                boxes[h][v] = drawn();
            }
        }
        const Box& top_left = boxes[LEFT_TEXT][TOP_TEXT];
        EXPECT_NEAR(top_left.top, 200, 1);
        EXPECT_GE(top_left.left, 300);
        EXPECT_LE(top_left.right, 300 + width);
        EXPECT_NEAR(top_left.bottom - top_left.top, height, 1);
        EXPECT_NEAR(boxes[LEFT_TEXT][BOTTOM_TEXT].bottom, 200, 1);
        const Box& centre = boxes[LEFT_TEXT][CENTER_TEXT];
        // The sum of top and bottom is twice the middle, so 400 means centred on y = 200 without
        // halving an odd number.
        EXPECT_NEAR(centre.top + centre.bottom, 400, 2);
        for (int v = 0; v < 3; ++v) {
            // The vertical setting must not move the text sideways, so each column of the table is
            // compared with the same top left box.
            EXPECT_NEAR(boxes[CENTER_TEXT][v].left, top_left.left - width / 2.0, 1);
            EXPECT_NEAR(boxes[RIGHT_TEXT][v].left, top_left.left - width, 1);
            EXPECT_NEAR(boxes[RIGHT_TEXT][v].right,
                        boxes[RIGHT_TEXT][v].left + (top_left.right - top_left.left), 1);
        }
    }
}

TEST_F(GraphicsTest, EveryStrokedGlyphLiesWithinItsAdvance) {
    for (const StrokedFont& f : kStrokedFonts) {
        SCOPED_TRACE(f.name);
        settextstyle(f.font, HORIZ_DIR, 4);
        // The range is printable ASCII without the space, which draws nothing and would fail the
        // check for an empty box. The counter stops at 127, which still fits a signed char.
        for (char c = '!'; c <= '~'; ++c) {
            const char text[2] = {c, 0};
            cleardevice();
            outtextxy(100, 100, text);
            const Box box = drawn();
            EXPECT_FALSE(box.empty()) << c;
            EXPECT_GE(box.left, 100 - 1) << c;
            EXPECT_LE(box.right, 100 + textwidth(text) + 1) << c;
        }
    }
}

TEST_F(GraphicsTest, VerticalStrokedTextReadsUpward) {
    for (const StrokedFont& f : kStrokedFonts) {
        SCOPED_TRACE(f.name);
        settextstyle(f.font, VERT_DIR, 2);
        settextjustify(LEFT_TEXT, BOTTOM_TEXT);
        const int width = textwidth("HHHH"), height = textheight("HHHH");
        cleardevice();
        outtextxy(300, 400, "HHHH");
        const Box four = drawn();
        cleardevice();
        outtextxy(300, 400, "H");
        const Box one = drawn();
        EXPECT_NEAR(four.left, 300, 1);  // the capitals' tops point left
        EXPECT_NEAR(four.right - four.left, height, 1);
        EXPECT_LE(four.bottom, 400);
        // The measured width runs along the text, so for vertical text it is compared with the
        // height of the box. The slack allows for the gaps around the outer letters.
        EXPECT_NEAR(four.bottom - four.top, width, width / 8);
        EXPECT_EQ(one.bottom, four.bottom);  // the first letter is at the bottom
        // One letter of four takes about a quarter of the length, so its top must lie in the lower
        // half.
        EXPECT_GT(one.top, four.top + width / 2);
    }
}

TEST_F(GraphicsTest, StrokedTextScalesByCharacterSizeAndUserFactors) {
    const char* text = "Frequency 0.05";
    for (const StrokedFont& f : kStrokedFonts) {
        SCOPED_TRACE(f.name);
        settextstyle(f.font, HORIZ_DIR, 1);
        const double width = textwidth(text), height = textheight(text);
        for (int size = 2; size <= 10; ++size) {
            settextstyle(f.font, HORIZ_DIR, size);
            // The tolerance grows with the size because the rounding in the size 1 measure is
            // multiplied along with it: half a pixel becomes 5 at size 10.
            EXPECT_NEAR(textwidth(text), size * width, size);
            EXPECT_NEAR(textheight(text), size * height, size);
        }
        use_font(f.font, 3, 2, 5, 4);
        EXPECT_NEAR(textwidth(text), 1.5 * width, 2);
        EXPECT_NEAR(textheight(text), 1.25 * height, 2);
        use_font(f.font, 2, 1, 1, 1);
        EXPECT_NEAR(textwidth(text), 2 * width, 2);
        EXPECT_NEAR(textheight(text), height, 1);
        // The settings report that user factors are in force, not a size worked out from them.
        EXPECT_EQ(std::get<2>(text_settings()), USER_CHAR_SIZE);

        // What is drawn follows the measure.
        cleardevice();
        settextstyle(f.font, HORIZ_DIR, 1);
        outtextxy(0, 100, text);
        const Box small = drawn();
        cleardevice();
        settextstyle(f.font, HORIZ_DIR, 3);
        outtextxy(0, 100, text);
        const Box large = drawn();
        EXPECT_NEAR(large.right - large.left, 3 * (small.right - small.left), 6);
        EXPECT_NEAR(large.right - large.left, textwidth(text), textwidth(text) / 10);
    }
}

TEST_F(GraphicsTest, SmallFontAtThreeHalvesFitsNinePixelFieldsAndFifteenPixelLines) {
    use_font(SMALL_FONT, 3, 2, 3, 2);
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    EXPECT_NEAR(textwidth(letters) / 36.0, 9.0, 0.5);
    EXPECT_LE(textwidth("RESULT.DAT"), 9 * 10);
    outtextxy(100, 100, "Agjpqy");
    const Box letters_box = drawn();
    // Capitals and descenders together take at most 14 rows, so lines set 15 pixels apart keep an
    // empty row between them.
    EXPECT_LT(letters_box.bottom - letters_box.top + 1, 15);
    outtextxy(100, 100, "|()");  // the tallest shapes still leave lines apart
    // The screen was not cleared, so this box covers both texts and bounds their combined height.
    const Box tallest = drawn();
    EXPECT_LE(tallest.bottom - tallest.top + 1, 15);
}

TEST_F(GraphicsTest, TriplexAtSizeThreeFillsAFortyPixelTitleBand) {
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(320, 20, "Title (gjpqy)");
    const Box box = drawn();
    EXPECT_GE(box.top, 1);
    EXPECT_LE(box.bottom, 39);
    // The box must span at least 33 rows inside the band, so text that came out too small fails as
    // well as text that spills over.
    EXPECT_GE(box.bottom - box.top, 32);
    EXPECT_NEAR(box.left + box.right, 640, 4);
}

TEST_F(GraphicsTest, TextIsDrawnInTheCurrentColourAndClipped) {
    for (const int font : {DEFAULT_FONT, TRIPLEX_FONT, SMALL_FONT}) {
        SCOPED_TRACE(font);
        cleardevice();
        settextstyle(font, HORIZ_DIR, 2);
        setcolor(LIGHTMAGENTA);
        setviewport(100, 100, 139, 199, 1);
        // The text starts 10 pixels left of a viewport 40 wide and is longer than it, so it is cut
        // on both sides and the ink must reach columns 100 and 139 exactly.
        outtextxy(-10, 0, "WWWWWWWW");
        // The viewport is opened to the full screen again so that it does not carry over to the
        // next font.
        setviewport(0, 0, 639, 479, 1);
        const Box box = drawn();
        EXPECT_FALSE(box.empty());
        EXPECT_EQ(count(0, 0, 639, 479, LIGHTMAGENTA), box.count);
        EXPECT_EQ(box.left, 100);
        EXPECT_EQ(box.right, 139);
    }
}

TEST_F(GraphicsTest, CodesWithoutAStrokedShapeTakeTheRoomOfASpace) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 2);
    // The literal is split because a hex escape takes as many hex digits as follow, and the B
    // would become part of the code.
    EXPECT_EQ(textwidth("A\x01"
                        "B"),
              textwidth("A B"));
    outtextxy(0, 0, "\x01\x02\x03");
    EXPECT_TRUE(drawn().empty());
    outtextxy(0, 0, "\xF8");  // the degree sign has a shape
    EXPECT_FALSE(drawn().empty());
}

// Each call below has one value out of range beside valid ones. A font, direction, size or
// justification that got through would show in the final tuple, so even the valid parts of a
// refused call must be dropped.
TEST_F(GraphicsTest, TextSettingsIgnoreValuesOutsideTheirRange) {
    settextstyle(SMALL_FONT, VERT_DIR, 4);
    settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
    settextstyle(3, HORIZ_DIR, 1);
    settextstyle(DEFAULT_FONT, 2, 1);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 11);
    settextjustify(3, TOP_TEXT);
    settextjustify(LEFT_TEXT, -1);
    setusercharsize(0, 1, 1, 1);
    setusercharsize(1, 1, 1, 0);
    EXPECT_EQ(text_settings(), std::make_tuple(SMALL_FONT, VERT_DIR, 4, RIGHT_TEXT, BOTTOM_TEXT));
}

}  // namespace

}  // namespace quarvel

// The surface's life, viewports, colours, fills, primitives, saved rectangles,
// the PNG writer and console text.
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "tests/platform/graphics_fixture.h"
#include "tests/program_end_capture.h"

namespace quarvel {

namespace {

// Each case passes a request in and checks what initgraph writes back through the two pointers.
// The "350" row that asks for VGA still gets 480 rows, so QUARVEL_MODE counts only when the
// request is DETECT.
TEST_F(GraphicsTest, InitgraphOpensTheDetectedOrRequestedMode) {
    struct Case {
        const char* mode_variable;
        int driver, mode;
        int height, found_driver, found_mode;
    };
    const Case cases[] = {
        {nullptr, DETECT, 0, 480, VGA, VGAHI},  {"480", DETECT, 0, 480, VGA, VGAHI},
        {"350", DETECT, 0, 350, EGA, EGAHI},    {"350", VGA, VGAHI, 480, VGA, VGAHI},
        {nullptr, EGA, EGAHI, 350, EGA, EGAHI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        if (c.mode_variable) setenv("QUARVEL_MODE", c.mode_variable, 1);
        // These copies are needed because initgraph overwrites both values with the driver and
        // mode it found, while the cases are const.
        int driver = c.driver, mode = c.mode;
        initgraph(&driver, &mode, "");
        // The variable has to go before the next case, or a row without one would inherit the last
        // height.
        unsetenv("QUARVEL_MODE");
        EXPECT_EQ(getmaxx(), 639);
        EXPECT_EQ(getmaxy(), c.height - 1);
        EXPECT_EQ(surface_view().height, c.height);
        EXPECT_EQ(driver, c.found_driver);
        EXPECT_EQ(mode, c.found_mode);
    }
}

// Driver and mode arrive by value, so initgraph writes into local copies. The caller must unset
// the variable, since the call is expected to end the program before any later line here could
// run.
void open_with(const char* mode_variable, int driver, int mode) {
    if (mode_variable) setenv("QUARVEL_MODE", mode_variable, 1);
    initgraph(&driver, &mode, "");
}

// Runs each refused request under program_end_of, which hands back the exit status and the line
// printed. The last row pairs a known driver with a mode that belongs to another one, so the two
// are checked together.
TEST_F(GraphicsTest, InitgraphEndsTheProgramOnAModeItCannotOpen) {
    struct Case {
        const char* mode_variable;
        int driver, mode;
        const char* line;
    };
    const Case cases[] = {
        {"200", DETECT, 0, "QUARVEL_MODE must be 350 or 480, not \"200\""},
        {nullptr, 1, 0, "unsupported driver 1 and mode 0"},
        {nullptr, EGA, VGAHI, "unsupported driver 3 and mode 2"},
    };
    for (const Case& c : cases) {
        const auto end = program_end_of([&] { open_with(c.mode_variable, c.driver, c.mode); });
        // Unset before the ASSERT, because a failed ASSERT leaves the test at once and the
        // variable would leak into later tests.
        unsetenv("QUARVEL_MODE");
        ASSERT_TRUE(end) << c.line;
        EXPECT_EQ(end->status(), 1);
        EXPECT_EQ(end->line(), std::string("Cannot open the graphics display: ") + c.line + "\n");
    }
}

TEST_F(GraphicsTest, InitgraphResetsEverySetting) {
    setviewport(10, 10, 20, 20, 0);
    setcolor(RED);
    setbkcolor(BLUE);
    setfillstyle(HATCH_FILL, GREEN);
    settextstyle(SMALL_FONT, VERT_DIR, 4);
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    // With the viewport's origin at (10, 10) this lands on screen pixel (10, 10), so there is a
    // mark for the second initgraph to wipe.
    putpixel(0, 0, RED);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");

    // The last member is the clip flag: it was set to 0 above and must come back as 1, along with
    // the full 640 by 480 area.
    EXPECT_EQ(viewport(), std::make_tuple(0, 0, 639, 479, 1));
    EXPECT_EQ(getcolor(), WHITE);
    EXPECT_EQ(getbkcolor(), BLACK);
    fillsettingstype f;
    getfillsettings(&f);
    EXPECT_EQ(f.pattern, SOLID_FILL);
    EXPECT_EQ(f.color, WHITE);
    EXPECT_EQ(text_settings(), std::make_tuple(DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT));
    EXPECT_TRUE(drawn().empty());
}

// Stands in for a display. It records the size asked for and the number of closes, and its
// constructor argument decides whether open succeeds. The error text is written only on failure.
class FakePresenter : public Presenter {
  public:
    explicit FakePresenter(bool opens) : opens_(opens) {}
    bool open(int width, int height, std::string* error) override {
        opened = std::to_string(width) + "x" + std::to_string(height);
        if (!opens_) *error = "no display here";
        return opens_;
    }
    void close() override { ++closes; }
    void refresh(const SurfaceView&) override {}
    void pump_events() override {}
    std::string opened;
    int closes = 0;

  private:
    bool opens_;
};

TEST_F(GraphicsTest, InitgraphOpensAndClosegraphClosesThePresenter) {
    closegraph();
    auto owned = std::make_unique<FakePresenter>(true);
    // Ownership moves to install_presenter on the next line, so this plain pointer is the way left
    // to read the counters. It must not be used once another presenter is installed.
    FakePresenter* presenter = owned.get();
    install_presenter(std::move(owned));
    setenv("QUARVEL_MODE", "350", 1);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    unsetenv("QUARVEL_MODE");
    EXPECT_EQ(presenter->opened, "640x350");
    EXPECT_EQ(presenter->closes, 0);
    closegraph();
    EXPECT_EQ(presenter->closes, 1);
    // A second closegraph finds nothing open, so the presenter must not be closed twice.
    closegraph();
    EXPECT_EQ(presenter->closes, 1);

    install_presenter(std::make_unique<FakePresenter>(false));
    // The driver and mode still hold what the first call wrote back, EGA and EGAHI, which is a
    // valid request. The failure therefore comes from the presenter alone, and its error text ends
    // the printed line.
    const auto end = program_end_of([&] { initgraph(&driver, &mode, ""); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status(), 1);
    EXPECT_EQ(end->line(), "Cannot open the graphics display: no display here\n");
    // Takes the refusing presenter out again, or the next initgraph in this process would end the
    // program too.
    install_presenter(nullptr);
}

// After closegraph the view has a null pixel pointer and zero width, and each drawing call must
// return without touching memory. Reading a pixel gives 0.
TEST_F(GraphicsTest, ClosegraphReleasesTheSurface) {
    closegraph();
    EXPECT_EQ(surface_view().pixels, nullptr);
    EXPECT_EQ(surface_view().width, 0);
    // Drawing without a surface does nothing.
    bar(0, 0, 10, 10);
    line(0, 0, 10, 10);
    outtextxy(0, 0, "text");
    console_print("text\n");
    std::vector<unsigned char> block(imagesize(0, 0, 3, 3), 7);
    getimage(0, 0, 3, 3, block);
    putimage(0, 0, block, COPY_PUT);
    EXPECT_EQ(getpixel(0, 0), 0);
}

// Each operation starts from a clean flag. The getpixel between clearing and drawing shows that
// reading alone leaves the flag unset, so the operation must be what sets it.
TEST_F(GraphicsTest, DrawingMarksTheSurfaceDirty) {
    std::vector<unsigned char> block(imagesize(0, 0, 4, 4));
    getimage(0, 0, 4, 4, block);
    const std::function<void()> operations[] = {
        [] { cleardevice(); },
        [] { clearviewport(); },
        [] { bar(1, 1, 5, 5); },
        [] { bar3d(1, 1, 5, 5, 2, 1); },
        [] { rectangle(1, 1, 5, 5); },
        [] { line(1, 1, 5, 5); },
        [] { putpixel(1, 1, RED); },
        [] { outtextxy(1, 1, "A"); },
        [&] { putimage(1, 1, block, COPY_PUT); },
        [] { console_print("A"); },
    };
    for (const auto& operation : operations) {
        clear_surface_dirty();
        getpixel(1, 1);
        EXPECT_FALSE(surface_dirty());
        operation();
        EXPECT_TRUE(surface_dirty());
    }
}

TEST_F(GraphicsTest, BarFillsWithoutAnOutline) {
    setcolor(RED);
    setfillstyle(SOLID_FILL, GREEN);
    bar(20, 15, 10, 10);  // corners in either order
    // Columns 10 to 20 and rows 10 to 15, both ends included, give 11 * 6 = 66 pixels. The same
    // total over the whole screen leaves no room for a red outline.
    EXPECT_EQ(count(10, 10, 20, 15, GREEN), 11 * 6);
    const Box box = drawn();
    EXPECT_EQ(box.count, 11 * 6);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.bottom, 15);
}

TEST_F(GraphicsTest, Bar3dOutlinesTheFaceAndAddsDepthAndTop) {
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, BLUE);
    // The face spans 21 columns and 31 rows. Its outline takes one pixel on each side, leaving 19
    // * 29 for the fill, and the depth of 10 shifts the back edges 10 right and 10 up.
    bar3d(100, 100, 120, 130, 10, 1);
    EXPECT_EQ(count(101, 101, 119, 129, BLUE), 19 * 29);
    EXPECT_EQ(count(100, 100, 120, 100, WHITE) + count(100, 130, 120, 130, WHITE), 42);
    // The side columns are counted without their corners, which the two rows above already hold: 2
    // * 21 + 2 * 29 = 100 outline pixels.
    EXPECT_EQ(count(100, 101, 100, 129, WHITE) + count(120, 101, 120, 129, WHITE), 58);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(at(120 + i, 130 - i), WHITE) << "bottom right edge " << i;
        EXPECT_EQ(at(120 + i, 100 - i), WHITE) << "top right edge " << i;
        EXPECT_EQ(at(100 + i, 100 - i), WHITE) << "top left edge " << i;
    }
    EXPECT_EQ(count(130, 90, 130, 120, WHITE), 31);
    EXPECT_EQ(count(110, 90, 130, 90, WHITE), 21);
    // The face, then the new pixels of each depth line: bottom edge, right side,
    // top right edge, top left edge and back of the top.
    EXPECT_EQ(drawn().count, 19 * 29 + 100 + 10 + 30 + 9 + 10 + 19);

    cleardevice();
    // Without a top, only the bottom right edge and the right side remain of the depth lines.
    bar3d(100, 100, 120, 130, 10, 0);
    EXPECT_EQ(at(120 + 5, 130 - 5), WHITE);
    EXPECT_EQ(count(130, 90, 130, 120, WHITE), 31);
    EXPECT_EQ(at(120 + 5, 100 - 5), BLACK);
    EXPECT_EQ(at(100 + 5, 100 - 5), BLACK);
    // The range stops at 129 because (130, 90) is the upper end of the right side, which is still
    // drawn.
    EXPECT_EQ(count(100, 90, 129, 90, WHITE), 0);

    cleardevice();
    // With no depth the top adds nothing even though it is asked for, so the face is all there is:
    // 21 * 31 = 651 pixels.
    bar3d(100, 100, 120, 130, 0, 1);
    const Box face = drawn();
    EXPECT_EQ(face.count, 21 * 31);
    EXPECT_EQ(face.left, 100);
    EXPECT_EQ(face.top, 100);
    EXPECT_EQ(face.right, 120);
    EXPECT_EQ(face.bottom, 130);
}

// The lines run flat, upright, diagonal, steep and backwards, and the last is a single point. Each
// must reach both ends without gaps or doubled pixels.
TEST_F(GraphicsTest, LineDrawsBothEndPoints) {
    const int lines[][4] = {{10, 10, 50, 10}, {10, 10, 10, 60}, {10, 10, 50, 50}, {50, 60, 10, 45},
                            {30, 5, 33, 70},  {70, 20, 5, 22},  {40, 40, 40, 40}};
    for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " " << l[2] << "," << l[3]);
        cleardevice();
        setcolor(YELLOW);
        line(l[0], l[1], l[2], l[3]);
        EXPECT_EQ(at(l[0], l[1]), YELLOW);
        EXPECT_EQ(at(l[2], l[3]), YELLOW);
        const Box box = drawn();
        // A line has one pixel for each step along its longer axis, plus the start. From (50, 60)
        // to (10, 45) the distances are 40 and 15, so 41 pixels; a point gives 0 + 1.
        EXPECT_EQ(box.count, std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1])) + 1);
        EXPECT_EQ(box.left, std::min(l[0], l[2]));
        EXPECT_EQ(box.bottom, std::max(l[1], l[3]));
    }
}

TEST_F(GraphicsTest, RectangleOutlinesInTheCurrentColour) {
    setcolor(LIGHTRED);
    rectangle(5, 6, 15, 26);
    // Two rows of 11 pixels and two columns of 19, the 21 rows less the corners already counted,
    // make 60.
    EXPECT_EQ(drawn().count, 2 * 11 + 2 * 19);
    EXPECT_EQ(count(5, 6, 15, 26, LIGHTRED), 60);
    EXPECT_EQ(at(10, 16), BLACK);
}

TEST_F(GraphicsTest, ViewportCoordinatesAreRelativeAndClipWhenAsked) {
    setviewport(100, 50, 199, 149, 1);
    putpixel(0, 0, RED);
    // The at helper reads screen positions while getpixel is relative to the viewport, so (100,
    // 50) and (0, 0) name the same pixel here.
    EXPECT_EQ(at(100, 50), RED);
    EXPECT_EQ(getpixel(0, 0), RED);
    EXPECT_EQ(getmaxx(), 639);

    setcolor(GREEN);
    // In screen terms this runs from x = 90 to x = 210 on row 60. Clipping to 100..199 leaves 100
    // pixels; unclipped, further down, all 121 appear.
    line(-10, 10, 110, 10);
    setfillstyle(SOLID_FILL, CYAN);
    bar(90, 90, 120, 120);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(-4, 30, "\xDB");
    EXPECT_EQ(count(0, 60, 639, 60, GREEN), 100);
    EXPECT_EQ(at(99, 60), BLACK);
    EXPECT_EQ(at(199, 60), GREEN);
    // The bar covers 190 to 220 and 140 to 170 on the screen, and the viewport ends at 199 and
    // 149, so a 10 by 10 corner is left.
    EXPECT_EQ(count(190, 140, 220, 170, CYAN), 100);
    // The solid cell starts at x = 96, so its first four columns fall left of the viewport and 4
    // of 8 remain in each of the 8 rows.
    EXPECT_EQ(count(90, 80, 110, 90, GREEN), 4 * 8);

    cleardevice();
    setviewport(100, 50, 199, 149, 0);
    line(-10, 10, 110, 10);
    bar(90, 90, 120, 120);
    outtextxy(-4, 30, "\xDB");
    EXPECT_EQ(count(0, 60, 639, 60, GREEN), 121);
    EXPECT_EQ(at(90, 60), GREEN);
    EXPECT_EQ(count(190, 140, 220, 170, CYAN), 31 * 31);
    EXPECT_EQ(count(90, 80, 110, 90, GREEN), 8 * 8);
}

// Covers negative corners, corners one past the last column or row, and corners in the wrong
// order. Each call also passes clip 0, so the expected 1 shows that a refused call changes neither
// the area nor the flag.
TEST_F(GraphicsTest, SetviewportKeepsTheViewportForCornersOffTheScreen) {
    setviewport(10, 20, 30, 40, 1);
    const int bad[][4] = {{-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 640, 10},
                          {0, 0, 10, 480}, {20, 0, 10, 10}, {0, 20, 10, 10}};
    for (const auto& b : bad) {
        setviewport(b[0], b[1], b[2], b[3], 0);
        EXPECT_EQ(viewport(), std::make_tuple(10, 20, 30, 40, 1));
    }
}

TEST_F(GraphicsTest, ClearingPaintsTheBackgroundColour) {
    setfillstyle(SOLID_FILL, RED);
    bar(0, 0, 639, 479);
    setbkcolor(BLUE);
    EXPECT_EQ(at(0, 0), RED);  // setting it repaints nothing
    setviewport(10, 10, 19, 19, 0);
    clearviewport();
    // The viewport is 10 by 10, so 100 blue pixels on the whole screen means nothing outside it
    // was cleared, although clipping is off.
    EXPECT_EQ(count(0, 0, 639, 479, BLUE), 100);
    EXPECT_EQ(count(10, 10, 19, 19, BLUE), 100);
    cleardevice();
    EXPECT_EQ(count(0, 0, 639, 479, BLUE), 640 * 480);
    // An empty fill paints with the background colour and ignores its own, so the bar below comes
    // out as 6 * 6 = 36 green pixels and no red ones.
    setfillstyle(EMPTY_FILL, RED);
    setbkcolor(GREEN);
    bar(0, 0, 5, 5);
    EXPECT_EQ(count(0, 0, 639, 479, GREEN), 36);
}

TEST_F(GraphicsTest, FillPatternsAreEightPixelTilesAlignedToTheScreen) {
    struct Case {
        int pattern;
        int set_in_tile;  // pixels of the fill colour in one 8x8 tile
    };
    const Case cases[] = {{EMPTY_FILL, 0},       {SOLID_FILL, 64},   {LINE_FILL, 32},
                          {LTSLASH_FILL, 8},     {SLASH_FILL, 24},   {BKSLASH_FILL, 32},
                          {LTBKSLASH_FILL, 32},  {HATCH_FILL, 28},   {XHATCH_FILL, 16},
                          {INTERLEAVE_FILL, 32}, {WIDE_DOT_FILL, 4}, {CLOSE_DOT_FILL, 8}};
    setbkcolor(BLUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        cleardevice();
        setfillstyle(c.pattern, YELLOW);
        bar(3, 5, 60, 60);
        bar(101, 99, 140, 140);  // a second bar that starts at another phase
        // Columns and rows 16 to 23 are exactly one tile when tiles start at multiples of 8. The
        // next check makes the rest background, so no third colour appears.
        EXPECT_EQ(count(16, 16, 23, 23, YELLOW), c.set_in_tile);
        EXPECT_EQ(count(16, 16, 23, 23, BLUE), 64 - c.set_in_tile);
        // The limits keep x + 8 and y + 8 at 59 or less, inside the bar that ends at 60.
        for (int y = 5; y < 52; ++y) {
            for (int x = 3; x < 52; ++x) {
                ASSERT_EQ(at(x, y), at(x + 8, y)) << x << "," << y;
                ASSERT_EQ(at(x, y), at(x, y + 8)) << x << "," << y;
            }
        }
        // Subtracting 96, which is 12 tiles, compares the second bar with the first. The bars
        // start 98 columns and 94 rows apart, neither a multiple of 8, so tiles counted from each
        // bar's own corner would not line up.
        for (int y = 104; y < 112; ++y)
            for (int x = 104; x < 112; ++x) ASSERT_EQ(at(x, y), at(x - 96, y - 96));
    }
}

TEST_F(GraphicsTest, SlashPatternsLeanTheirWay) {
    // Going one row down, "/" moves left and "\" moves right.
    const int leans[][2] = {
        {LTSLASH_FILL, -1}, {SLASH_FILL, -1}, {BKSLASH_FILL, 1}, {LTBKSLASH_FILL, 1}};
    for (const auto& [pattern, step] : leans) {
        SCOPED_TRACE(pattern);
        cleardevice();
        setfillstyle(pattern, WHITE);
        bar(0, 0, 63, 63);
        // The range stays well inside the 64 pixel bar, so the neighbour one row down and one
        // column aside is always a filled one.
        for (int y = 8; y < 40; ++y)
            for (int x = 8; x < 40; ++x) ASSERT_EQ(at(x, y), at(x + step, y + 1)) << x << "," << y;
    }
}

// Fills a block with varied colours, saves it, paints over it and puts it back. The block is 71 by
// 50 pixels, so a mistake in row length or corner order would shift the colours and show up in the
// comparison.
TEST_F(GraphicsTest, PutimageRestoresASavedRectangleExactly) {
    unsigned seed = 12345;
    for (int y = 40; y < 90; ++y) {
        for (int x = 30; x < 101; ++x) {
            // A fixed seed gives the same picture in every run. Unsigned arithmetic wraps by
            // definition, and the mask keeps each colour within 0 to 15.
            seed = seed * 1103515245 + 12345;
            putpixel(x, y, (seed >> 16) & 15);
        }
    }
    std::vector<int> before;
    for (int y = 40; y < 90; ++y)
        for (int x = 30; x < 101; ++x) before.push_back(at(x, y));

    setviewport(20, 30, 300, 300, 1);
    // The size is 4 bytes plus one for each pixel: 4 + 71 * 50 = 3554. Corners may come in either
    // order, as the next line shows.
    EXPECT_EQ(imagesize(10, 10, 80, 59), 4u + 71 * 50);
    EXPECT_EQ(imagesize(80, 59, 10, 10), 4u + 71 * 50);
    std::vector<unsigned char> saved(imagesize(10, 10, 80, 59));
    // Viewport (10, 10) to (80, 59) with the origin at (20, 30) is screen (30, 40) to (100, 89),
    // the block recorded in before.
    getimage(80, 59, 10, 10, saved);
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 200, 200);
    putimage(10, 10, saved, COPY_PUT);
    std::vector<int> after;
    for (int y = 40; y < 90; ++y)
        for (int x = 30; x < 101; ++x) after.push_back(at(x, y));
    EXPECT_EQ(after, before);
    EXPECT_EQ(at(29, 40), WHITE);
    EXPECT_EQ(at(101, 89), WHITE);
    EXPECT_EQ(at(30, 90), WHITE);

    putimage(200, 100, saved, COPY_PUT);  // a copy elsewhere, clipped by the viewport
    // The pixels were recorded row by row, so the first is the top left corner and the last the
    // bottom right one. The copy starts at screen (220, 130) and ends 70 columns and 49 rows
    // further on.
    EXPECT_EQ(at(220, 130), before[0]);
    EXPECT_EQ(at(290, 179), before.back());
    EXPECT_EQ(at(301, 130), BLACK);
}

TEST_F(GraphicsTest, GetimageSavesPixelsOffTheScreenAsZero) {
    setfillstyle(SOLID_FILL, RED);
    bar(0, 0, 639, 479);
    std::vector<unsigned char> saved(imagesize(630, 470, 649, 489));
    getimage(630, 470, 649, 489, saved);
    cleardevice();
    putimage(0, 0, saved, COPY_PUT);
    // Only 10 of the 20 columns and 10 of the 20 rows lay on the screen. The same count in the
    // smaller square puts all the red in the top left quarter.
    EXPECT_EQ(count(0, 0, 19, 19, RED), 100);
    EXPECT_EQ(count(0, 0, 9, 9, RED), 100);
}

TEST_F(GraphicsTest, ImageBlocksThatDoNotFitAreIgnored) {
    setfillstyle(SOLID_FILL, RED);
    bar(0, 0, 9, 9);
    // A 10 by 10 block needs 104 bytes, so this one is a single byte short. The fill value shows
    // whether getimage wrote even part of it.
    std::vector<unsigned char> small(imagesize(0, 0, 9, 9) - 1, 0xAB);
    getimage(0, 0, 9, 9, small);
    EXPECT_EQ(small, std::vector<unsigned char>(small.size(), 0xAB));

    std::vector<unsigned char> saved(imagesize(0, 0, 9, 9));
    getimage(0, 0, 9, 9, saved);
    std::vector<unsigned char> cut(saved.begin(), saved.end() - 1);
    putimage(50, 50, cut, COPY_PUT);
    // Three bytes are fewer than the 4 that imagesize adds to the pixels, so the block must be
    // refused before its size can be read.
    putimage(50, 50, std::span<const unsigned char>(saved.data(), 3), COPY_PUT);
    putimage(50, 50, saved, 1);
    EXPECT_EQ(count(50, 50, 59, 59, RED), 0);
    EXPECT_EQ(imagesize(0, 0, 70000, 0), 0u);
}

TEST_F(GraphicsTest, SettersIgnoreValuesOutsideTheirRange) {
    setcolor(RED);
    setcolor(16);
    setcolor(-1);
    EXPECT_EQ(getcolor(), RED);
    setbkcolor(BLUE);
    setbkcolor(99);
    EXPECT_EQ(getbkcolor(), BLUE);
    setfillstyle(HATCH_FILL, GREEN);
    // A call with one bad value is ignored whole: here the valid colour is not taken, and on the
    // next line the valid pattern is not either.
    setfillstyle(12, CYAN);
    setfillstyle(SOLID_FILL, 16);
    fillsettingstype f;
    getfillsettings(&f);
    EXPECT_EQ(f.pattern, HATCH_FILL);
    EXPECT_EQ(f.color, GREEN);
    putpixel(0, 0, 20);
    EXPECT_EQ(at(0, 0), BLACK);
}

// Reads a PNG through libpng's simplified interface into packed RGB, 3 bytes a pixel and no
// padding between rows. The outputs are meaningful only when it returns true, since they are
// already filled before the last step can fail.
bool read_png(const std::string& path, std::vector<unsigned char>* rgb, int* width, int* height) {
    png_image image;
    // libpng requires the structure to be zeroed and its version set before the first read call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format must be chosen before the buffer is sized, because PNG_IMAGE_SIZE derives the
    // bytes per pixel from it. A 640 by 480 picture takes 921600 bytes.
    image.format = PNG_FORMAT_RGB;
    rgb->resize(PNG_IMAGE_SIZE(image));
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr) != 0;
}

TEST_F(GraphicsTest, WriteSurfacePngWritesThePaletteColours) {
    setfillstyle(SOLID_FILL, LIGHTCYAN);
    bar(0, 0, 9, 9);
    putpixel(639, 479, BROWN);
    const std::string path = testing::TempDir() + "graphics_test_surface.png";
    std::string error;
    ASSERT_TRUE(write_surface_png(path, &error)) << error;
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(read_png(path, &rgb, &width, &height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    auto colour_at = [&](int x, int y) {
        // Rows are 640 pixels of 3 bytes, so (639, 479) starts at 3 * 307199 = 921597, the last
        // pixel of the buffer.
        const unsigned char* p = &rgb[3 * (y * 640 + x)];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(colour_at(5, 5), (std::vector<int>{85, 255, 255}));
    EXPECT_EQ(colour_at(639, 479), (std::vector<int>{170, 85, 0}));
    EXPECT_EQ(colour_at(20, 20), (std::vector<int>{0, 0, 0}));
    std::remove(path.c_str());
}

TEST_F(GraphicsTest, WriteSurfacePngFailsOnAnUnwritablePathAndLeavesNothing) {
    const std::string dir = testing::TempDir() + "graphics_test_missing_dir";
    // A folder left by an earlier run would make the write succeed, so it is removed first.
    std::filesystem::remove_all(dir);
    const std::string path = dir + "/out.png";
    std::string error;
    EXPECT_FALSE(write_surface_png(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

    // An existing directory in the way of the target: the partial file is removed.
    std::filesystem::create_directories(dir + "/taken.png");
    // Cleared so that the message of the first failure cannot pass for one from the second.
    error.clear();
    EXPECT_FALSE(write_surface_png(dir + "/taken.png", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir + "/taken.png.partial"));
    std::filesystem::remove_all(dir);

    closegraph();
    EXPECT_FALSE(write_surface_png(testing::TempDir() + "closed.png", &error));
    EXPECT_NE(error.find("not open"), std::string::npos) << error;
}

TEST_F(GraphicsTest, ConsoleTextIsDrawnAtTheTextCursor) {
    setbkcolor(BLUE);
    setfillstyle(SOLID_FILL, RED);
    bar(0, 0, 639, 479);
    console_print("\xDB\xDB\n\xDB");
    // The two solid cells cover 2 * 64 pixels. The line break returns to column 0, and the cell
    // beside the third one keeps the red below it, so only printed cells are painted.
    EXPECT_EQ(count(0, 0, 15, 7, WHITE), 128);
    EXPECT_EQ(count(0, 8, 7, 15, WHITE), 64);
    EXPECT_EQ(count(8, 8, 15, 15, RED), 64);

    console_print("\r.");  // back to the start of the line; a cell is cleared to the background
    EXPECT_EQ(count(0, 8, 7, 15, WHITE), 2 * 2);
    EXPECT_EQ(count(0, 8, 7, 15, BLUE), 60);

    // The full stop left the cursor in column 1. The 79 spaces fill columns 1 to 79, so the block
    // wraps to column 0 of the row that starts at y = 16.
    console_print(std::string(79, ' ') + "\xDB");  // past the last column onto the next row
    EXPECT_EQ(count(632, 8, 639, 15, WHITE), 0);
    EXPECT_EQ(count(0, 16, 7, 23, WHITE), 64);
}

TEST_F(GraphicsTest, ConsoleTextMovesTheScreenUpBelowTheLastRow) {
    // The screen has 480 / 8 = 60 rows, so 59 line breaks lead to the last one. The final line
    // break does not scroll yet: the top row is still there until another character is printed.
    console_print("\xDB" + std::string(59, '\n') + "\xDB\n");
    EXPECT_EQ(count(0, 0, 7, 7, WHITE), 64);
    EXPECT_EQ(count(0, 472, 7, 479, WHITE), 64);
    console_print("\xDB");
    EXPECT_EQ(count(0, 0, 7, 7, WHITE), 0);
    // Scrolling moved everything up by one row of 8 pixels, so the block that was at 472 is now at
    // 464 and the new one takes its place.
    EXPECT_EQ(count(0, 464, 7, 471, WHITE), 64);
    EXPECT_EQ(count(0, 472, 7, 479, WHITE), 64);
}

}  // namespace

}  // namespace quarvel

namespace quarvel {
namespace {

// Every colour in every kind of drawing, monochrome: only black, white and the
// greys of patterns and single pixels reach the surface; text turns black on
// a light area; clearing is black whatever the background colour.
TEST_F(GraphicsTest, MonochromeDrawsInTwoLevelsWithGreysForPatterns) {
    setmonochrome(true);
    for (int colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(colour);
        setbkcolor(colour);
        cleardevice();
        EXPECT_TRUE(drawn().empty());
        setfillstyle(SOLID_FILL, colour);
        bar(0, 0, 9, 9);
        EXPECT_EQ(at(5, 5), colour == BLACK ? BLACK : WHITE);
        setfillstyle(INTERLEAVE_FILL, colour);
        bar(20, 0, 29, 9);
        // The pattern sets only half of its pixels, so if (20, 0) is a background one, (22, 0) is
        // read instead.
        const int pattern = at(20, 0) == BLACK ? at(22, 0) : at(20, 0);
        EXPECT_EQ(pattern, colour == BLACK ? BLACK : colour == DARKGRAY ? DARKGRAY : LIGHTGRAY);
        putpixel(40, 0, colour);
        // A single pixel keeps black and the two greys and turns any other colour white. Lines and
        // solid fills differ: there both greys become white too.
        EXPECT_EQ(at(40, 0),
                  colour == BLACK || colour == LIGHTGRAY || colour == DARKGRAY ? colour : WHITE);
        setcolor(colour);
        line(50, 0, 60, 0);
        EXPECT_EQ(at(55, 0), colour == BLACK ? BLACK : WHITE);
        outtextxy(100, 0, "W");
        int ink = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 100; x < 108; ++x) ink += at(x, y) == WHITE;
        EXPECT_EQ(ink > 0, colour != BLACK);
        const SurfaceView v = surface_view();
        // Scans the whole surface for any other value. It uses ASSERT so that a wrong colour is
        // reported once and not for every pixel.
        for (int i = 0; i < v.width * v.height; ++i) {
            const int p = v.pixels[i];
            ASSERT_TRUE(p == BLACK || p == WHITE || p == LIGHTGRAY || p == DARKGRAY) << p;
        }
    }
    // Text of any colour on a field of any colour stays readable.
    for (const auto& [field, ink] : {std::pair{CYAN, YELLOW}, {MAGENTA, WHITE}, {BLUE, LIGHTRED}}) {
        // The loop above ended with colour 15 as the background, so it is set back before the
        // fields are drawn.
        setbkcolor(BLACK);
        cleardevice();
        setfillstyle(SOLID_FILL, field);
        bar(0, 0, 100, 20);
        setcolor(ink);
        outtextxy(10, 5, "MMMM");
        int black = 0;
        for (int y = 5; y < 13; ++y)
            for (int x = 10; x < 42; ++x) black += at(x, y) == BLACK;
        // The field turns white, so readable text must be black on it. Four letters cover 32 by 8
        // pixels, of which more than 20 must be ink.
        EXPECT_GT(black, 20) << field << " " << ink;
    }
    // initgraph starts in colour again.
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    setfillstyle(SOLID_FILL, CYAN);
    bar(0, 0, 9, 9);
    EXPECT_EQ(at(5, 5), CYAN);
}

}  // namespace
}  // namespace quarvel

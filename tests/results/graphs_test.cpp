// The change point and complexity graphs: the change tick, the probability
// marker and its band, the side of the probability label, the complexity
// marker's three cases with their labels, the monochrome fills, and the
// frame and settings each picture leaves. Fields come from engine runs or are
// written as a run writes them.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/number_text.h"
#include "platform/graphics.h"
#include "results/change_point_graph.h"
#include "results/complexity_graph.h"
#include "tests/engine/engine_fixture.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr int kX1 = 290, kY1 = 340, kL = 300;  // change point graph, 640x480
constexpr int kSx = 281, kSy = 370;            // complexity graph, 640x480

class Graphs : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        state().vgascreen = 1;
        state().prettycolors = 1;
        int driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");
        resting_state();
    }
    void TearDown() override {
        closegraph();
        EngineTest::TearDown();
    }

    // The text state and colour the result menu leaves for the pictures.
    static void resting_state() {
        settextjustify(LEFT_TEXT, TOP_TEXT);
        settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
        setusercharsize(3, 2, 3, 2);
        setcolor(WHITE);
    }

    // The change point fields as a run writes them.
    static void change_point(int64_t bits, int64_t change, double p) {
        count_text(fields().str2, bits);
        count_text(fields().str4, change);
        real_text(fields().str7, p, 3);
    }

    struct Span {
        int left = INT_MAX, right = INT_MIN;
        bool empty() const { return left > right; }
    };
    // The columns holding `colour` in rows top..bottom between left and right.
    static Span columns_of(int colour, int left, int top, int right, int bottom) {
        Span span;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (getpixel(x, y) == colour) {
                    span.left = std::min(span.left, x);
                    span.right = std::max(span.right, x);
                }
        return span;
    }
    // The first and last rows holding `colour` in the rectangle; -1 when none.
    static std::pair<int, int> rows_of(int colour, int left, int top, int right, int bottom) {
        std::pair<int, int> rows{-1, -1};
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (getpixel(x, y) == colour) {
                    if (rows.first < 0) rows.first = y;
                    rows.second = y;
                    break;
                }
        return rows;
    }
};

TEST_F(Graphs, ChangeTickAtItsShareOfTheBar) {
    struct Case {
        int64_t bits, change;
        int tick;
    } cases[] = {{320000, 0, kX1 - 1},
                 {320000, 320000, kX1 + kL - 1},
                 {16, 8, kX1 + 149},
                 {2000000000, 1999999999, kX1 + 298}};  // no overflow of the product
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        cleardevice();
        change_point(c.bits, c.change, 0.5);
        chgptresults(kX1, kY1, kL);
        const Span tick = columns_of(LIGHTMAGENTA, kX1 - 10, kY1 - 11, kX1 + kL + 10, kY1 - 1);
        EXPECT_EQ(tick.left, c.tick);
        EXPECT_EQ(tick.right, c.tick);
        // The square stands at the change's column, on the row of 0.5.
        EXPECT_EQ(getpixel(c.tick - 3, kY1 + 53), WHITE);
        EXPECT_EQ(getpixel(c.tick + 3, kY1 + 53), WHITE);
    }
}

TEST_F(Graphs, ProbabilityMarkerOnItsTickInItsBandColour) {
    struct Case {
        double p;
        int row, colour;
    } cases[] = {
        // 60 rows from 0.05 to 1, 20 from 0.01 and 10 below: the bands can be
        // told apart, and p = 1 stands clear of the bar (rows y1..y1 + 11).
        {0.05, kY1 + 81, GREEN},  {0.0499, kY1 + 82, YELLOW}, {0.01, kY1 + 101, YELLOW},
        {0.0099, kY1 + 102, RED}, {0.0004, kY1 + 111, RED},   {1.0, kY1 + 21, GREEN},
        {0.999, kY1 + 22, GREEN}, {0.5, kY1 + 53, GREEN},     {0.03, kY1 + 91, YELLOW},
        {0.005, kY1 + 106, RED},
    };
    const int c = kX1 + 74;  // a quarter of the bar
    for (const Case& k : cases) {
        SCOPED_TRACE(k.p);
        cleardevice();
        change_point(4000, 1000, k.p);
        chgptresults(kX1, kY1, kL);
        EXPECT_EQ(getpixel(c, k.row), k.colour);
        EXPECT_EQ(getpixel(c - 2, k.row + 2), k.colour);
        for (const auto& [x, y] :
             {std::pair{c - 3, k.row}, {c + 3, k.row}, {c, k.row - 3}, {c, k.row + 3}})
            EXPECT_EQ(getpixel(x, y), WHITE) << x << "," << y;
        EXPECT_NE(getpixel(c, k.row - 4), WHITE);
        EXPECT_NE(getpixel(c, k.row + 4), WHITE);
    }
    // The scale's ticks the markers sit on, and their labels apart: each
    // stands in its own rows.
    for (const int y : {kY1 + 21, kY1 + 81, kY1 + 101, kY1 + 111})
        EXPECT_EQ(getpixel(kX1 - 3, y), LIGHTGRAY) << y;
    int last = -1;
    for (const int y : {kY1 + 21, kY1 + 81, kY1 + 101, kY1 + 111}) {
        const auto rows = rows_of(LIGHTGRAY, kX1 - 30, y - 6, kX1 - 8, y + 5);
        ASSERT_GE(rows.first, 0) << "no label at " << y;
        EXPECT_GT(rows.first, last) << "the label at " << y << " touches the one above";
        last = rows.second;
    }
}

TEST_F(Graphs, ProbabilityNearOneKeepsItsLabelAndMarkerOffTheBar) {
    for (const double p : {1.0, 0.9995, 0.98}) {
        SCOPED_TRACE(p);
        cleardevice();
        change_point(300, 100, p);
        chgptresults(kX1, kY1, kL);
        // Nothing white (the label, the marker's outline) in the rows just
        // below the bar's outline at y1 + 11.
        EXPECT_EQ(rows_of(WHITE, kX1 + 1, kY1 + 12, kX1 + kL - 1, kY1 + 14).first, -1);
        EXPECT_GE(rows_of(WHITE, kX1 + 1, kY1 + 12, kX1 + kL - 1, kY1 + 40).first, kY1 + 15);
    }
}

TEST_F(Graphs, ProbabilityLabelOnTheSideAwayFromTheChange) {
    // 300 bits on 300 pixels: bit 150 puts the tick at x1 + 149, the last
    // column of the left half; bit 151 at x1 + 150, the first of the right.
    struct Case {
        int64_t change;
        double p;
        bool label_right;
    } cases[] = {{150, 0.3, true},  {151, 0.3, false},      {10, 0.3, true},
                 {290, 0.3, false}, {151, 0.000671, false}, {150, 0.000671, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        cleardevice();
        change_point(300, c.change, c.p);
        chgptresults(kX1, kY1, kL);
        const int yp = c.p >= 0.05 ? kY1 + 81 - static_cast<int>(60 * (c.p - 0.05) / 0.95)
                                   : kY1 + 111 - static_cast<int>(1000 * c.p);
        const Span right_alpha = columns_of(WHITE, kX1 + 190, yp - 1, kX1 + 214, yp + 6);
        const Span right_value = columns_of(WHITE, kX1 + 225, yp - 5, kX1 + 260, yp + 1);
        const Span left_alpha = columns_of(WHITE, kX1 + 65, yp - 1, kX1 + 89, yp + 6);
        // Up to the column before the square's outline at the middle.
        const Span left_value = columns_of(WHITE, kX1 + 95, yp - 5, kX1 + 145, yp + 1);
        EXPECT_EQ(right_alpha.empty(), !c.label_right);
        EXPECT_EQ(right_value.empty(), !c.label_right);
        EXPECT_EQ(left_alpha.empty(), c.label_right);
        EXPECT_EQ(left_value.empty(), c.label_right);
        if (c.label_right) {
            EXPECT_LE(right_value.left, kX1 + 227);
        } else {
            EXPECT_LE(left_value.left, kX1 + 102);
            EXPECT_LT(left_value.right, kX1 + 145);  // clear of a square at x1 + 147
        }
    }
}

TEST_F(Graphs, ChangePointRunOfHalfZerosHalfOnes) {
    // 16 bits, the change after bit 8 with probability 0.000671: the tick in
    // the middle of the bar, a red square on the bottom tick.
    data({0x00, 0xFF});
    Changept(0, name());
    ASSERT_STREQ(fields().str4, "8");
    cleardevice();
    chgptresults(kX1, kY1, kL);
    EXPECT_EQ(getpixel(kX1 + 149, kY1 - 6), LIGHTMAGENTA);
    EXPECT_EQ(getpixel(kX1 + 149, kY1 + 111), RED);
    // The position above the tick, centred on it: "8" starts at the tick.
    const Span label = columns_of(WHITE, kX1 + 100, kY1 - 29, kX1 + 200, kY1 - 20);
    EXPECT_GE(label.left, kX1 + 150);
    EXPECT_LE(label.right, kX1 + 159);
}

TEST_F(Graphs, ChangePointMonochromeFills) {
    // The lit share of a band's column of the scale.
    const auto lit = [](int top, int bottom) {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = kX1 + 1; x <= kX1 + 4; ++x) n += getpixel(x, y) != BLACK;
        return static_cast<double>(n) / ((bottom - top + 1) * 4);
    };
    // Colour: the bands in green, yellow and red.
    state().prettycolors = 1;
    cleardevice();
    setcolor(WHITE);
    change_point(300, 100, 0.02);
    chgptresults(kX1, kY1, kL);
    EXPECT_EQ(getpixel(kX1 + 50, kY1 + 5), LIGHTBLUE);
    EXPECT_EQ(getpixel(kX1, kY1), WHITE);  // the bar's outline
    EXPECT_EQ(getpixel(kX1 + 99, kY1 - 6), LIGHTMAGENTA);
    EXPECT_EQ(getpixel(kX1 + 2, kY1 + 50), GREEN);
    EXPECT_EQ(getpixel(kX1 + 2, kY1 + 90), YELLOW);
    EXPECT_EQ(getpixel(kX1 + 2, kY1 + 111), RED);
    EXPECT_EQ(getpixel(kX1 + 99, kY1 + 96), YELLOW);  // the square, p = 0.02
    // Monochrome: the bands still tell the levels apart, brighter as p falls.
    state().prettycolors = 0;
    setmonochrome(true);
    cleardevice();
    setcolor(WHITE);
    chgptresults(kX1, kY1, kL);
    setmonochrome(false);
    EXPECT_EQ(getpixel(kX1 + 50, kY1 + 5), BLACK);
    EXPECT_EQ(getpixel(kX1 + 99, kY1 - 6), WHITE);
    const double high = lit(kY1 + 30, kY1 + 70), middle = lit(kY1 + 86, kY1 + 94),
                 low = lit(kY1 + 106, kY1 + 110);
    EXPECT_GT(high, 0);
    EXPECT_LT(high, middle);
    EXPECT_LT(middle, low);
    EXPECT_EQ(low, 1.0);
}

// The complexity fields of a run of 8000 random bits: threshold "617",
// expected 684, so that 2 * 684 - 617 = 751 lies at five sixths.
class ComplexityGraph : public Graphs {
  protected:
    void SetUp() override {
        Graphs::SetUp();
        data(random_bytes(1000, 45));
        Seqcompx(0, name());
        ASSERT_STREQ(fields().str4, "617");
        ASSERT_EQ(fields().avglc, 684);
    }
    void draw(int32_t cx) {
        count_text(fields().str3, cx);
        cleardevice();
        sqcxresults(kSx, kSy, kL);
    }
    // The marker's columns just above the scale.
    Span marker() { return columns_of(RED, kSx - 40, kSy - 11, kSx + kL + 40, kSy - 1); }
};

TEST_F(ComplexityGraph, MarkerCasesAndTheirLabels) {
    struct Case {
        int32_t cx;
        int pos, title_x, count_left;  // count_left < 0: the count ends at x1 + L
    } cases[] = {
        {617, kSx + 50, kSx - 35, kSx + 50 - 9},     // the threshold tick
        {684, kSx + 150, kSx + 65, kSx + 150 - 9},   // the middle tick
        {751, kSx + 250, kSx + 165, kSx + 250 - 9},  // five sixths
        {616, kSx + 12, kSx - 36, kSx},              // the left end piece
        {752, kSx + 287, kSx + kL - 135, -1},        // the right end piece
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cx);
        draw(c.cx);
        const Span m = marker();
        EXPECT_EQ(m.left, c.pos - 1);
        EXPECT_EQ(m.right, c.pos + 1);
        const Span title = columns_of(LIGHTMAGENTA, kSx - 40, kSy - 50, kSx + kL + 40, kSy - 40);
        EXPECT_GE(title.left, c.title_x);
        EXPECT_LE(title.left, c.title_x + 3);
        const Span count = columns_of(WHITE, kSx - 39, kSy - 30, kSx + kL + 39, kSy - 21);
        if (c.count_left >= 0) {
            EXPECT_GE(count.left, c.count_left);
            EXPECT_LE(count.left, c.count_left + 3);
        } else {
            EXPECT_LE(count.right, kSx + kL);
            EXPECT_GE(count.left, kSx + kL - 27);
        }
    }
    // The two ticks the middle cases sit on, two pixels wide.
    const Span threshold = columns_of(RED, kSx + 40, kSy + 12, kSx + 60, kSy + 18);
    EXPECT_EQ(threshold.left, kSx + 49);
    EXPECT_EQ(threshold.right, kSx + 50);
    const Span expected = columns_of(RED, kSx + 140, kSy + 12, kSx + 160, kSy + 18);
    EXPECT_EQ(expected.left, kSx + 149);
    EXPECT_EQ(expected.right, kSx + 150);
}

TEST_F(ComplexityGraph, MonochromeDrawsOutlinesOnly) {
    for (const int pretty : {1, 0}) {
        SCOPED_TRACE(pretty);
        state().prettycolors = static_cast<int8_t>(pretty);
        setcolor(WHITE);
        draw(700);
        const int inside = pretty ? GREEN : BLACK;
        EXPECT_EQ(getpixel(kSx + 10, kSy + 5), inside);   // left piece
        EXPECT_EQ(getpixel(kSx + 100, kSy + 5), inside);  // middle piece
        EXPECT_EQ(getpixel(kSx + 290, kSy + 5), inside);  // right piece
        EXPECT_EQ(getpixel(kSx + 27, kSy + 5), BLACK);    // the gap between pieces
        EXPECT_EQ(getpixel(kSx + 29, kSy), WHITE);        // the middle piece's outline
        const int pos = kSx + 50 + 2 * 300 * (700 - 617) / (3 * (751 - 617));
        EXPECT_EQ(getpixel(pos, kSy - 6), pretty ? RED : BLACK);  // inside the marker
        EXPECT_EQ(getpixel(pos - 1, kSy - 6), pretty ? RED : WHITE);
    }
}

TEST_F(Graphs, PicturesClearOnlyTheirFrameAndLeaveTheRestingState) {
    struct Case {
        void (*draw)();
        Rect frame;
        int outline;
    } cases[] = {
        {[] { chgptresults(kX1, kY1, kL); },
         {kX1 - 60, kY1 - 65, kX1 + kL + 40, kY1 + 120},
         YELLOW},
        {[] { sqcxresults(kSx, kSy, kL); },
         {kSx - 40, kSy - 90, kSx + kL + 40, kSy + 90},
         LIGHTGREEN},
    };
    change_point(320000, 1000, 0.5);
    count_text(fields().str3, 20000);
    real_text(fields().str4, 17500, 3);
    fields().avglc = 18606;
    for (const Case& c : cases) {
        setfillstyle(SOLID_FILL, CYAN);
        bar(0, 0, getmaxx(), getmaxy());
        resting_state();
        c.draw();
        const Rect& f = c.frame;
        EXPECT_EQ(getpixel(f.left, f.top + 20), c.outline);
        EXPECT_EQ(getpixel(f.right, f.bottom), c.outline);
        EXPECT_EQ(getpixel(f.left + 1, f.bottom - 1), BLACK);
        EXPECT_EQ(getpixel(f.left - 1, f.top), CYAN);
        EXPECT_EQ(getpixel(f.right, f.top - 1), CYAN);
        EXPECT_EQ(getpixel(f.right + 1, f.bottom), CYAN);
        EXPECT_EQ(getcolor(), LIGHTGRAY);
        textsettingstype text;
        gettextsettings(&text);
        EXPECT_EQ(text.font, SMALL_FONT);
        EXPECT_EQ(text.direction, HORIZ_DIR);
        EXPECT_EQ(text.horiz, LEFT_TEXT);
        EXPECT_EQ(text.vert, TOP_TEXT);
        int mx, dx, my, dy;
        getusercharsize(&mx, &dx, &my, &dy);
        EXPECT_EQ(mx * 2, dx * 3);
        fillsettingstype fill;
        getfillsettings(&fill);
        EXPECT_EQ(fill.pattern, EMPTY_FILL);
    }
}

}  // namespace

}  // namespace quarvel

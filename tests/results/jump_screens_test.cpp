// The Linear Complexity jump screens: the verdict chosen by probability band
// and number of jumps, where boxes, rules and numbers land in both layouts,
// the curve's place in the 640x350 layout, the not-investigated window and
// the monochrome background.
#include "results/jump_screens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/window.h"

namespace quarvel {

namespace {

struct Layout {
    int vga;
    Rect count_info, count_explanation, size_info, size_explanation;
    int count_second_rule, size_second_rule;  // below the explanation box's top
};
constexpr Layout kVga{
    1, {415, 252, 631, 471}, {8, 50, 631, 240}, {10, 267, 270, 460}, {10, 55, 630, 255}, 90, 105};
constexpr Layout kEga{
    0, {5, 202, 265, 345}, {5, 44, 634, 199}, {5, 202, 265, 345}, {5, 44, 634, 199}, 90, 97};

class JumpScreens : public ::testing::Test {
  protected:
    void open(const Layout& layout, int pretty = 1) {
        reset_state();
        state().vgascreen = static_cast<int8_t>(layout.vga);
        state().prettycolors = static_cast<int8_t>(pretty);
        int driver = layout.vga ? VGA : EGA, mode = layout.vga ? VGAHI : EGAHI;
        initgraph(&driver, &mode, "");
        // 20000 bits with 5012 jumps: what the test leaves for the screens.
        std::snprintf(state().inbuffer, sizeof state().inbuffer, "DATA.BIN");
        state().n = 20000;
        set(fields().str2, "20000");
        set(fields().str6, "5012");
        set(fields().str9, "5012");
        set(fields().str7, "7.5");
        set(fields().str10, "0.2");
        set(fields().str11, "1.28");
        fields().muspecific1 = 5000;
        fields().omegaspecific1 = 50;
        fields().Fgt9 = 1;
        fields().chinu = 8;
        fields().chichi = 7.5f;
        fields().chiprob = 0.48f;
        fields().chistart = 334;
        fields().chixaxis = static_cast<int16_t>(layout.vga ? 410 : 280);
        fields().chiheight = 50;
        setcolor(LIGHTGRAY);
    }
    void TearDown() override { closegraph(); }

    static void set(char (&field)[20], const char* text) {
        std::snprintf(field, sizeof field, "%s", text);
    }
};

// The rows of `area` holding a pixel of `colour`: the first and the last, -1
// when none does.
std::pair<int, int> rows_with(int colour, const Rect& area) {
    int first = -1, last = -1;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            if (getpixel(x, y) == colour) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

int count_of(int colour, const Rect& area) {
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) count += getpixel(x, y) == colour;
    return count;
}

// Every pixel of `area` is one of the two colours.
bool only(const Rect& area, int a, int b) {
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            if (getpixel(x, y) != a && getpixel(x, y) != b) return false;
    return true;
}

// The verdict's part of the explanation box, below its second rule.
Rect verdict_area(const Rect& box, int second_rule) {
    return {box.left + 3, box.top + second_rule + 3, box.right - 3, box.bottom - 3};
}

TEST_F(JumpScreens, JumpSizesAreInvestigatedFromOneTenthOfAPercent) {
    struct Case {
        const char* str10;
        bool investigated;
    } cases[] = {{"0.0005", false}, {"0.000999", false}, {"0", false},  {"1e-05", false},
                 {"0.001", true},   {"0.00101", true},   {"0.03", true}};
    reset_state();
    for (const Case& c : cases) {
        set(fields().str10, c.str10);
        EXPECT_EQ(jump_sizes_investigated(), c.investigated) << c.str10;
    }
}

// The verdict's lines by band: the first of them is drawn at `first` (its
// strokes reach up to 2 rows above) and the last one's letters, drawn at
// `last`, end 8 to 12 rows lower (capitals to descenders); rows of the
// explanation box's inside.
struct VerdictCase {
    const char* p;
    const char* jumps;
    int first, last;
};

void expect_verdict(const VerdictCase& c, const Rect& box, int second_rule) {
    SCOPED_TRACE(std::string("p ") + c.p + ", jumps " + c.jumps);
    const auto [first, last] = rows_with(YELLOW, verdict_area(box, second_rule));
    const int inside = box.top + 3;
    EXPECT_GE(first, inside + c.first - 2);
    EXPECT_LE(first, inside + c.first);
    EXPECT_GE(last, inside + c.last + 8);
    EXPECT_LE(last, inside + c.last + 12);
    // Above the prompt line at the box's foot.
    EXPECT_LT(last, inside + box.height() - 16);
}

TEST_F(JumpScreens, CountVerdictByProbabilityAndNumberOfJumps) {
    // Lines 4 | 5, 6, 7 | 7 | 8, 10 of the table, by layout.
    const struct {
        const Layout* layout;
        VerdictCase cases[8];
    } layouts[] = {
        {&kVga,
         {{"0.2", "5012", 115, 115},
          {"0.05", "5012", 115, 115},
          {"0.03", "5012", 105, 145},
          {"0.01", "5012", 105, 145},
          {"0.005", "5012", 95, 110},
          {"0.03", "1000000", 115, 115},
          {"0.005", "1000000", 110, 110},
          {"0.0005", "1000000", 95, 110}}},
        {&kEga,
         {{"0.2", "5012", 115, 115},
          {"0.05", "5012", 115, 115},
          {"0.03", "5012", 94, 120},
          {"0.01", "5012", 94, 120},
          {"0.005", "999999", 95, 110},
          {"0.03", "1000000", 115, 115},
          {"0.001", "1000000", 110, 110},
          {"0.000999", "1000000", 95, 110}}},
    };
    for (const auto& [layout, cases] : layouts) {
        SCOPED_TRACE(layout->vga ? "640x480" : "640x350");
        for (const VerdictCase& c : cases) {
            open(*layout);
            set(fields().str10, c.p);
            set(fields().str6, c.jumps);
            result65();
            expect_verdict(c, layout->count_explanation, layout->count_second_rule);
            closegraph();
        }
    }
}

TEST_F(JumpScreens, SizeVerdictByProbabilityAndNumberOfJumps) {
    const struct {
        const Layout* layout;
        float p;
        const char* jumps;
        VerdictCase expected;
    } cases[] = {
        {&kVga, 0.5f, "5012", {"0.5", "", 125, 125}},
        {&kVga, 0.03f, "5012", {"0.03", "", 115, 155}},
        {&kVga, 0.005f, "1000000", {"0.005", "", 125, 125}},
        {&kVga, 0.0001f, "5012", {"0.0001", "", 115, 140}},
        {&kEga, 0.05f, "5012", {"0.05", "", 110, 110}},
        {&kEga, 0.01f, "5012", {"0.01", "", 99, 125}},
        {&kEga, 0.002f, "1000000", {"0.002", "", 110, 110}},
        {&kEga, 0.002f, "5012", {"0.002", "", 102, 117}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout->vga ? "640x480" : "640x350");
        open(*c.layout);
        fields().chiprob = c.p;
        set(fields().str6, c.jumps);
        result66();
        VerdictCase expected = c.expected;
        expected.jumps = c.jumps;
        expect_verdict(expected, c.layout->size_explanation, c.layout->size_second_rule);
        EXPECT_EQ(fields().chistart, 334);
        closegraph();
    }
}

std::vector<int> pixels(const Rect& area) {
    std::vector<int> colours;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) colours.push_back(getpixel(x, y));
    return colours;
}

// The screen drawn with two numbers of jumps: the pixels of `area` that differ.
int differing_pixels(void (*draw)(), const Rect& area) {
    std::snprintf(fields().str6, sizeof fields().str6, "5012");
    draw();
    const std::vector<int> before = pixels(area);
    std::snprintf(fields().str6, sizeof fields().str6, "8888");
    draw();
    const std::vector<int> after = pixels(area);
    int differ = 0;
    for (std::size_t i = 0; i < after.size(); ++i) differ += after[i] != before[i];
    return differ;
}

TEST_F(JumpScreens, FailingBandRepeatsTheNumberOfJumpsInItsGap) {
    // Line 6 has a blank stretch at x 276..375 of the inside where the number
    // goes; 640x480: rows 120..129 of the inside at (8, 50) + 3.
    open(kVga);
    set(fields().str10, "0.03");
    const Rect gap{11 + 280, 53 + 120, 11 + 370, 53 + 132};
    EXPECT_GT(differing_pixels(result65, gap), 0);
    EXPECT_GT(count_of(YELLOW, gap), 0);
    set(fields().str10, "0.2");
    EXPECT_EQ(differing_pixels(result65, gap), 0);
    // The jump-size screen: (290, 130) inside (10, 55) + 3.
    fields().chiprob = 0.03f;
    EXPECT_GT(differing_pixels(result66, {13 + 260, 58 + 130, 13 + 350, 58 + 142}), 0);
}

TEST_F(JumpScreens, NumbersOfALargeFileStayInsideTheInformationBox) {
    // 13 000 000 bytes: 104 000 000 bits, about 26 000 000 jumps, a
    // probability that underflowed and a large chi-square.
    for (const Layout* layout : {&kVga, &kEga}) {
        SCOPED_TRACE(layout->vga ? "640x480" : "640x350");
        for (void (*screen)() : {result65, result66}) {
            open(*layout);
            state().n = 104000000;
            set(fields().str2, "104000000");
            set(fields().str6, "26003817");
            set(fields().str9, "26003817");
            set(fields().str7, "123456.7");
            set(fields().str10, "0");
            set(fields().str11, "2044");
            fields().muspecific1 = 26000000;
            fields().chiprob = 0;
            screen();
            const Rect& i = screen == result65 ? layout->count_info : layout->size_info;
            EXPECT_EQ(count_of(WHITE, {i.right - 2, i.top, i.right + 6, i.bottom}), 0);
            EXPECT_EQ(getpixel(i.right - 2, i.top + 55), LIGHTGREEN);
            closegraph();
        }
    }
}

TEST_F(JumpScreens, BoxesRulesAndTitleInBothLayouts) {
    for (const Layout* layout : {&kVga, &kEga}) {
        SCOPED_TRACE(layout->vga ? "640x480" : "640x350");
        const struct {
            void (*draw)();
            Rect info, explanation;
            int second_rule;
        } screens[] = {
            {result65, layout->count_info, layout->count_explanation, layout->count_second_rule},
            {result66, layout->size_info, layout->size_explanation, layout->size_second_rule},
        };
        for (const auto& screen : screens) {
            open(*layout);
            fields().chiprob = 0.0001234f;  // the widest probability text
            screen.draw();
            const Rect& i = screen.info;
            const Rect& e = screen.explanation;
            // Double outlines, 2 pixels apart, with the cleared row between.
            EXPECT_EQ(getpixel(i.left, i.top + 5), LIGHTGREEN);
            EXPECT_EQ(getpixel(i.left + 2, i.top + 5), LIGHTGREEN);
            EXPECT_EQ(getpixel(i.left + 1, i.top + 5), BLACK);
            EXPECT_EQ(getpixel(i.right, i.bottom - 5), LIGHTGREEN);
            EXPECT_EQ(getpixel(i.right - 2, i.bottom - 5), LIGHTGREEN);
            EXPECT_EQ(getpixel(e.left, e.top + 5), LIGHTRED);
            EXPECT_EQ(getpixel(e.left + 2, e.top + 5), LIGHTRED);
            EXPECT_EQ(getpixel(e.right, e.bottom), LIGHTRED);
            // The double rules across the box, and nothing between each pair.
            for (const int rule : {45, screen.second_rule}) {
                for (const int x : {e.left + 3, e.middle_x(), e.right - 3}) {
                    EXPECT_EQ(getpixel(x, e.top + rule), LIGHTRED) << rule;
                    EXPECT_EQ(getpixel(x, e.top + rule + 2), LIGHTRED) << rule;
                    EXPECT_EQ(getpixel(x, e.top + rule + 1), BLACK) << rule;
                }
            }
            // The title rule and the background hatch left of the boxes.
            EXPECT_EQ(getpixel(1, 40), YELLOW);
            EXPECT_EQ(getpixel(getmaxx() - 1, 40), YELLOW);
            EXPECT_TRUE(only({1, 45, 3, getmaxy() - 1}, MAGENTA, BLACK));
            EXPECT_GT(count_of(MAGENTA, {1, 45, 3, getmaxy() - 1}), 0);
            // The numbers of the information box stay inside its inner outline.
            EXPECT_EQ(count_of(WHITE, {i.left, i.bottom - 2, i.right, i.bottom + 4}), 0);
            EXPECT_EQ(count_of(WHITE, {i.right - 2, i.top, i.right + 6, i.bottom}), 0);
            closegraph();
        }
    }
}

TEST_F(JumpScreens, CountScreenSpreadsTheCurveAsTheTestsProbability) {
    // A Linear Complexity run: the marker of the number of jumps stands its
    // standardised value of spreads from the mean, the spread being that of
    // the probability (variance n / 8).
    open(kVga);
    state().n = 20008;
    fields().muspecific1 = 5002;
    fields().omegaspecific1 = 0;
    std::snprintf(fields().str9, sizeof fields().str9, "5103");  // 101 / sqrt(2501): just over 2
    result65();
    EXPECT_FLOAT_EQ(fields().omegaspecific1, std::sqrt(2501.0f));
    // Two spreads of 50 pixels right of the curve's centre at x 208.
    EXPECT_EQ(getpixel(208 + 100 - 1, 419 + 10), LIGHTGREEN);
    EXPECT_EQ(getpixel(208 + 100 + 1, 419 + 10), LIGHTGREEN);
}

TEST_F(JumpScreens, CompactCountCurveStandsRightOfTheInformationBoxOnScreen) {
    open(kEga);
    result65();
    // Nothing drawn between the information box and the picture's frame at
    // x = 271, which runs down to the screen's last row but one.
    EXPECT_TRUE(only({266, 202, 270, getmaxy() - 1}, MAGENTA, BLACK));
    EXPECT_EQ(getpixel(271, 300), LIGHTMAGENTA);
    EXPECT_EQ(getpixel(631, 300), LIGHTMAGENTA);
    EXPECT_EQ(getpixel(451, getmaxy() - 1), LIGHTMAGENTA);
    // Its axis and its marker's number below it.
    EXPECT_EQ(getpixel(351, 298), LIGHTBLUE);
    EXPECT_GT(count_of(WHITE, {300, 325, 630, 345}), 0);
    // Right of the explanation box nothing of the picture shows above it.
    EXPECT_TRUE(only({635, 45, 638, 199}, MAGENTA, BLACK));
}

TEST_F(JumpScreens, CompactSizeScreenEndsTheExpectedJumpsLineOnItsNumber) {
    // The 640x350 sentences are shared with the jump-count screen: line 1
    // ends at x 266 of the inside, and the expected number of jumps follows.
    for (const Layout* layout : {&kEga, &kVga}) {
        open(*layout);
        const Rect& e = layout->size_explanation;
        const Rect after_line{e.left + 3 + 266, e.top + 3 + 65, e.left + 3 + 340, e.top + 3 + 76};
        result66();
        const std::vector<int> before = pixels(after_line);
        fields().muspecific1 = 7777;
        result66();
        EXPECT_EQ(pixels(after_line) != before, layout == &kEga);
        closegraph();
    }
}

TEST_F(JumpScreens, NotInvestigatedWindowAndItsClosing) {
    for (const int pretty : {1, 0}) {
        SCOPED_TRACE(pretty);
        open(kVga, pretty);
        set(fields().str10, "0.0005");
        result65();
        opennotinvestigatedwindow();
        const int frame = pretty ? LIGHTCYAN : getcolor();
        for (const int inset : {0, 2, 4}) {
            EXPECT_EQ(getpixel(10 + inset, 210), frame);
            EXPECT_EQ(getpixel(629 - inset, 210), frame);
            EXPECT_EQ(getpixel(319, 182 + inset), frame);
        }
        EXPECT_EQ(getpixel(11, 210), BLACK);
        EXPECT_GT(count_of(pretty ? WHITE : frame, {20, 189, 620, 232}), 0);
        textsettingstype text;
        gettextsettings(&text);
        EXPECT_EQ(text.horiz, LEFT_TEXT);
        EXPECT_EQ(text.vert, TOP_TEXT);
        int mx, dx, my, dy;
        getusercharsize(&mx, &dx, &my, &dy);
        EXPECT_EQ(mx * 4, 5 * dx);

        closenotinvestigatedwindow();
        const int hatch = pretty ? MAGENTA : DARKGRAY;
        EXPECT_TRUE(only({10, 182, 629, 238}, hatch, BLACK));
        EXPECT_GT(count_of(hatch, {10, 182, 629, 238}), 0);
        closegraph();
    }
}

TEST_F(JumpScreens, MonochromeHatchIsDarkGrey) {
    for (void (*draw)() : {result65, result66}) {
        open(kEga, 0);
        draw();
        EXPECT_TRUE(only({1, 45, 3, getmaxy() - 1}, DARKGRAY, BLACK));
        EXPECT_GT(count_of(DARKGRAY, {1, 45, 3, getmaxy() - 1}), 0);
        // No colour of the colour variant.
        EXPECT_EQ(count_of(YELLOW, {0, 0, getmaxx(), getmaxy()}), 0);
        EXPECT_EQ(count_of(LIGHTRED, {0, 0, getmaxx(), getmaxy()}), 0);
        closegraph();
    }
}

}  // namespace

}  // namespace quarvel

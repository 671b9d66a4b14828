// The interpretation window: the verdict band chosen in single precision, the
// large-sample rule, the numbers written into the gaps, every text inside its
// window in both layouts, and the screen it leaves behind.
#include "results/interpretation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/test_table.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/surface.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "tests/program_end_capture.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr int16_t id(TestId test) {
    return static_cast<int16_t>(test);
}

// (line, y) of each message line.
using Lines = std::vector<std::pair<int, int>>;

class Interpretation : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { open(GetParam()); }
    void TearDown() override {
        closegraph();
        // Lifts the limit set by the out-of-memory test, which would otherwise carry over into the
        // tests run after it in the same process.
        limit_slot_memory(std::nullopt);
        reset_keyboard();
    }

    static void open(int vga) {
        reset_state();
        reset_keyboard();
        state().vgascreen = static_cast<int8_t>(vga);
        state().prettycolors = 1;
        int driver = vga ? VGA : EGA, mode = vga ? VGAHI : EGAHI;
        initgraph(&driver, &mode, "");
    }

    // The parameter is a reference to the whole array, so sizeof gives 20 and not the size of a
    // pointer; text beyond 19 characters is cut.
    static void set(char (&field)[20], const std::string& text) {
        std::snprintf(field, sizeof field, "%s", text.c_str());
    }

    // The message lines drawn after the header's numbers: the verdict (all
    // lines for the Sequence Complexity test, which has no numbers).
    static Lines verdict(int16_t test) {
        // An entry with file >= 0 is a message line and one with file < 0 is a number. The loops
        // pass the header lines, then the unbroken run of numbers after them, and the rest is the
        // verdict. With five header lines and three numbers, k stops at 5, then at 8.
        const auto texts = interpretation_texts(test);
        size_t k = 0;
        while (k < texts.size() && texts[k].file >= 0) ++k;
        // Without any number the first loop runs off the end, so the scan restarts at 0. The next
        // loop then stops at once on a message line and the whole list counts as verdict.
        if (k == texts.size()) k = 0;
        while (k < texts.size() && texts[k].file < 0) ++k;
        Lines lines;
        // Numbers repeated inside the verdict are left out here; numbers() is what reports them.
        for (; k < texts.size(); ++k)
            if (texts[k].file >= 0) lines.emplace_back(texts[k].line, texts[k].y);
        return lines;
    }

    // Returns the header's numbers followed by those repeated in the verdict, in list order, so a
    // repeated size shows up as an extra last element.
    static std::vector<std::string> numbers(int16_t test) {
        std::vector<std::string> shown;
        for (const auto& text : interpretation_texts(test))
            if (text.file < 0) shown.push_back(text.text);
        return shown;
    }

    // textwidth measures in the current font, so this must run before any width is taken, or the
    // results would not match the window's text.
    static void font() {
        const TextSize size = interpretation_text_size();
        small_font(size.mx, size.dx);
    }
};

// A float next to `value` as the result fields hold it: as text that reads
// back as exactly that float.
std::string float_text(float value) {
    char text[32];
    // Nine significant digits are enough to tell any two floats apart: 0.05f becomes 0.0500000007
    // and the float just below it 0.049999997. Fewer digits could merge the neighbours that the
    // band tests rely on.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}
std::string above(float value) {
    return float_text(std::nextafter(value, 1.0f));
}
std::string below(float value) {
    return float_text(std::nextafter(value, 0.0f));
}

const Lines kSteady{{2, 45}, {3, 60}};            // p >= 0.05
const Lines kSmall{{6, 45}, {7, 60}, {8, 75}};    // 0.01 <= p < 0.05
const Lines kBelow1{{9, 45}, {10, 60}, {8, 85}};  // 0.001 <= p < 0.01
const Lines kBelow01{{11, 45}, {8, 70}};          // p < 0.001

TEST_P(Interpretation, BandsAtTheBoundsInSinglePrecision) {
    // The Change Point test has different sentences in every band.
    struct Case {
        std::string p;
        Lines lines;
    };
    const Case cases[] = {
        {"0.05", kSteady},  {above(0.05f), kSteady},  {below(0.05f), kSmall},
        {"0.01", kBelow1},  {above(0.01f), kSmall},   {below(0.01f), kBelow1},
        {"0.001", kBelow1}, {above(0.001f), kBelow1}, {below(0.001f), kBelow01},
        {"1", kSteady},     {"0", kBelow01},
    };
    state().n = 20000;
    for (const Case& c : cases) {
        set(fields().str7, c.p);
        EXPECT_EQ(verdict(id(TestId::ChangePoint)), c.lines) << "p = " << c.p;
    }
}

TEST_P(Interpretation, LargeSamplesFromAMillionBits) {
    struct Case {
        int16_t test;
        int32_t n;
        const char* p;
        Lines lines;
    };
    const Case cases[] = {
        {id(TestId::ChangePoint), 999999, "0.03", kSmall},
        {id(TestId::ChangePoint), 1000000, "0.03", {{4, 45}, {5, 60}}},
        {id(TestId::ChangePoint), 1000000, "0.005", {{6, 45}, {7, 60}, {8, 85}}},
        {id(TestId::ChangePoint), 1000000, "0.0005", kBelow01},
        {id(TestId::Frequency), 20000, "0.03", {{4, 60}, {5, 75}, {6, 90}}},
        {id(TestId::Frequency), 2000000, "0.03", {{3, 75}}},
        {id(TestId::Frequency), 999999, "0.005", {{7, 65}, {8, 80}, {6, 105}}},
        {id(TestId::Frequency), 1000000, "0.005", {{9, 75}, {6, 95}}},
        // The derivative of n bits has n - 1.
        {id(TestId::BinaryDerivative), 1000000, "0.03", {{1, 80}, {2, 95}, {3, 110}}},
        {id(TestId::BinaryDerivative), 1000001, "0.03", {{0, 95}}},
        {id(TestId::BinaryDerivative), 1000000, "0.005", {{4, 95}, {3, 120}}},
        {id(TestId::BinaryDerivative), 1000001, "0.005", {{5, 95}, {3, 115}}},
        {id(TestId::LinearComplexity), 1000000, "0.005", {{7, 60}, {5, 85}}},
        {id(TestId::Universal), 1000000, "0.005", {{8, 75}, {6, 100}}},
    };
    for (const Case& c : cases) {
        state().n = c.n;
        set(fields().str5, c.p);
        set(fields().str6, c.p);
        set(fields().str7, c.p);
        set(fields().str8, c.p);
        EXPECT_EQ(verdict(c.test), c.lines) << "test " << c.test << ", n " << c.n << ", p " << c.p;
    }
}

TEST_P(Interpretation, BinaryDerivativeHeaderAndVerdictFiles) {
    state().n = 20001;
    set(fields().str6, "0.5");
    const auto texts = interpretation_texts(id(TestId::BinaryDerivative));
    ASSERT_EQ(texts.size(), 9u);
    // Lines 0 and 1 of file 28 start at x 5; the rest is centred.
    EXPECT_EQ(texts[0].file, 28);
    EXPECT_FALSE(texts[0].centred);
    EXPECT_EQ(texts[0].x, 5);
    EXPECT_FALSE(texts[1].centred);
    EXPECT_TRUE(texts[2].centred);
    EXPECT_EQ(numbers(id(TestId::BinaryDerivative)),
              (std::vector<std::string>{"0.5", "20000", "10000"}));
    if (GetParam()) {
        // The 640x480 layout: centred lines on 310, the numbers in their gaps
        // in order along the lines.
        EXPECT_EQ(texts[1].x, 5);
        EXPECT_EQ(texts[2].x, 310);
        EXPECT_LT(texts[5].x, texts[6].x);
        EXPECT_EQ(texts[8].x, 310);
        // The widest probability stands where the shortest does.
        set(fields().str6, "0");
        const auto widest = interpretation_texts(id(TestId::BinaryDerivative));
        EXPECT_EQ(widest[5].text, "< 1e-37");
        EXPECT_EQ(widest[5].x, texts[5].x);
    }
    EXPECT_EQ(texts[8].file, 37);
    EXPECT_EQ(texts[8].line, 0);
    EXPECT_EQ(state().messagefilename, 37);
    // An odd number of derivative bits expects a half, as the picture's mean.
    state().n = 20000;
    set(fields().str6, "0.5");
    EXPECT_EQ(numbers(id(TestId::BinaryDerivative)),
              (std::vector<std::string>{"0.5", "19999", "9999.5"}));
}

TEST_P(Interpretation, NumbersOfTheHeaderAndTheRepeatedSizes) {
    state().n = 20000;
    set(fields().str6, "0.0312");
    EXPECT_EQ(numbers(id(TestId::Frequency)),
              (std::vector<std::string>{"0.0312", "20000", "10000"}));
    // The probability in the form of the numbers window, never a percentage
    // that reads 0 when it underflowed.
    set(fields().str6, "1.52e-05");
    EXPECT_EQ(numbers(id(TestId::Frequency))[0], "1.52e-05");
    set(fields().str6, "0");
    EXPECT_EQ(numbers(id(TestId::Frequency))[0], "< 1e-37");

    // Poker repeats m, Universal the block length, where the stream passes:
    // at or above 0.05, and in a large sample from 0.01.
    state().m = 4;
    state().blocksize = 7;
    struct Case {
        int16_t test;
        int32_t n;
        float p;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {id(TestId::Poker), 20000, 0.5f, {"0.5", "20000", "4", "4"}},
        {id(TestId::Poker), 20000, 0.03f, {"0.03", "20000", "4"}},
        {id(TestId::Poker), 1000000, 0.03f, {"0.03", "1000000", "4", "4"}},
        {id(TestId::Universal), 20000, 0.5f, {"0.5", "20000", "7"}},
        {id(TestId::Universal), 20000, 0.03f, {"0.03", "20000"}},
        {id(TestId::Universal), 1000000, 0.03f, {"0.03", "1000000", "7"}},
    };
    for (const Case& c : cases) {
        state().n = c.n;
        fields().chiprob = c.p;
        set(fields().str8, float_text(c.p));
        EXPECT_EQ(numbers(c.test), c.shown) << "test " << c.test << ", n " << c.n;
    }
    // The repeated size ends the verdict line it belongs to.
    state().n = 20000;
    fields().chiprob = 0.5f;
    const auto poker = interpretation_texts(id(TestId::Poker));
    EXPECT_EQ(poker.back().y, 75);
    EXPECT_EQ(poker[poker.size() - 2].line, 3);
    // chiprob is compared as it is held: 0.01f lies below 0.01.
    fields().chiprob = 0.01f;
    EXPECT_EQ(verdict(id(TestId::Poker)), (Lines{{7, 65}, {8, 80}, {6, 100}}));
}

TEST_P(Interpretation, ChangePointOnAConstantStreamSaysItIsConstant) {
    // Zeros only or ones only: no change to speak of, whatever the probability.
    struct Case {
        const char* ones;
        Lines lines;
        std::size_t numbers;
    } cases[] = {{"0", {{0, 5}, {12, 45}}, 0}, {"8000", {{0, 5}, {12, 45}}, 0}, {"1", kBelow01, 1}};
    set(fields().str2, "8000");
    set(fields().str7, "0");
    for (const Case& c : cases) {
        set(fields().str3, c.ones);
        EXPECT_EQ(verdict(id(TestId::ChangePoint)), c.lines) << c.ones;
        EXPECT_EQ(numbers(id(TestId::ChangePoint)).size(), c.numbers) << c.ones;
    }
}

TEST_P(Interpretation, SequenceComplexityAgainstTheWholeThreshold) {
    struct Case {
        const char* c;
        const char* t;
        Lines lines;
    };
    // Both end on a verdict.
    const Lines above{{0, 5}, {1, 20}, {4, 45}}, at_or_below{{2, 5}, {1, 20}, {3, 45}};
    const Case cases[] = {
        {"4910", "4.91e+03", at_or_below}, {"4911", "4.91e+03", above},
        {"300", "300.7", at_or_below},  // taken down to 300
        {"301", "300.7", above},           {"12", "0", above},
    };
    for (const Case& c : cases) {
        set(fields().str3, c.c);
        set(fields().str4, c.t);
        EXPECT_EQ(verdict(id(TestId::SequenceComplexity)), c.lines) << c.c << " against " << c.t;
    }
    EXPECT_TRUE(numbers(id(TestId::SequenceComplexity)).empty());
}

// Every text of every band inside the text area, and no number over a
// character of its line, with the widest numbers the fields give.
TEST_P(Interpretation, EveryTextInsideItsWindowAndNumbersOnBlanks) {
    const char* probabilities[] = {"0.5", "0.03", "0.005", "0.000355", "0"};
    const float chi[] = {0.5f, 0.03f, 0.005f, 1.23456e-30f, 0.000123456f};
    state().m = 16;
    state().blocksize = 16;
    set(fields().str3, "5000");
    for (const int32_t n : {20000, 2147483640}) {
        state().n = n;
        for (int k = 0; k < 5; ++k) {
            for (auto field : {&fields().str5, &fields().str6, &fields().str7, &fields().str8})
                set(*field, probabilities[k]);
            fields().chiprob = chi[k];
            set(fields().str4, k % 2 ? "4000" : "6000");
            for (int16_t test = 0; test < kTestCount; ++test) {
                const Rect area = interpretation_text_area(test);
                const auto texts = interpretation_texts(test);
                font();
                for (const auto& text : texts) {
                    const int width = textwidth(text.text.c_str());
                    const int start = text.centred ? text.x - width / 2 : text.x;
                    // The trailing blanks of a centred line count in its width.
                    const std::string shown =
                        text.text.substr(0, text.text.find_last_not_of(' ') + 1);
                    const int end = start + textwidth(shown.c_str());
                    EXPECT_GE(start, 0) << "test " << test << " \"" << text.text << "\"";
                    EXPECT_LE(end, area.width()) << "test " << test << " \"" << text.text << "\"";
                    if (text.file >= 0) continue;
                    for (const auto& line : texts) {
                        if (line.file < 0 || line.y != text.y) continue;
                        const int w = textwidth(line.text.c_str());
                        const int left = line.centred ? line.x - w / 2 : line.x;
                        for (size_t c = 0; c < line.text.size(); ++c) {
                            if (line.text[c] == ' ') continue;
                            const int from = left + textwidth(line.text.substr(0, c).c_str());
                            const int to = left + textwidth(line.text.substr(0, c + 1).c_str());
                            EXPECT_FALSE(to > start && from < start + width)
                                << "test " << test << ": " << text.text << " over '" << line.text[c]
                                << "' of \"" << line.text << "\"";
                        }
                    }
                }
            }
        }
    }
}

// The white pixels of the window's text area in rows y0..y1 of it.
int white_in_rows(const Rect& area, int y0, int y1) {
    // Rows y0 and y1 are both included. They are relative to the text area, while the pixel index
    // is in whole-screen coordinates.
    const SurfaceView view = surface_view();
    int count = 0;
    for (int y = area.top + y0; y <= area.top + y1; ++y)
        for (int x = area.left; x <= area.right; ++x)
            count += view.pixels[y * view.width + x] == WHITE;
    return count;
}

TEST_P(Interpretation, WindowDrawsTheChosenBandAndRestoresTheScreen) {
    const int16_t test = id(TestId::ChangePoint);
    const Rect window = interpretation_window(test), area = interpretation_text_area(test);
    state().n = 20000;
    auto draw = [&](const char* p) {
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, getmaxx(), getmaxy());
        set(fields().str7, p);
        openinterwindow(test);
    };
    // Line 8 at y 75 follows only in the band 0.01 <= p < 0.05.
    draw("0.5");
    EXPECT_GT(white_in_rows(area, 45, 55), 0);
    EXPECT_EQ(white_in_rows(area, 75, 85), 0);
    const SurfaceView open = surface_view();
    EXPECT_EQ(open.pixels[window.top * open.width + window.left], LIGHTRED);
    EXPECT_EQ(open.pixels[(window.top + 2) * open.width + window.left + 2], LIGHTRED);
    closeinterwindow(test);
    draw("0.03");
    EXPECT_GT(white_in_rows(area, 75, 85), 0);
    closeinterwindow(test);

    // interpretation waits for Esc alone and gives back the screen and the
    // caller's settings.
    setfillstyle(XHATCH_FILL, MAGENTA);
    bar(0, 0, getmaxx(), getmaxy());
    setviewport(5, 5, 200, 200, 1);
    setcolor(YELLOW);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
    const SurfaceView before = surface_view();
    const std::vector<uint8_t> saved(before.pixels, before.pixels + before.width * before.height);
    for (int key : {int{'a'}, int{' '}, 13, 0, 45, 27, int{'z'}}) push_key(key);
    interpretation(test);
    const SurfaceView after = surface_view();
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), after.pixels));
    EXPECT_TRUE(state().firstimage.empty());
    EXPECT_EQ(state().finishedprogram, 0);
    ASSERT_TRUE(kbhit());
    EXPECT_EQ(getch(), 'z');
    viewporttype viewport;
    getviewsettings(&viewport);
    EXPECT_EQ(viewport.left, 5);
    EXPECT_EQ(viewport.right, 200);
    EXPECT_EQ(getcolor(), YELLOW);
    textsettingstype text;
    gettextsettings(&text);
    EXPECT_EQ(text.font, TRIPLEX_FONT);
}

TEST_P(Interpretation, MonochromeKeepsTheCallersColour) {
    state().prettycolors = 0;
    setcolor(LIGHTGRAY);
    state().n = 20000;
    set(fields().str6, "0.5");
    const int16_t test = id(TestId::Frequency);
    openinterwindow(test);
    const Rect window = interpretation_window(test);
    const SurfaceView view = surface_view();
    EXPECT_EQ(view.pixels[window.top * view.width + window.left], LIGHTGRAY);
    for (int k = 0; k < view.width * view.height; ++k) {
        ASSERT_TRUE(view.pixels[k] == BLACK || view.pixels[k] == LIGHTGRAY) << "pixel " << k;
    }
    closeinterwindow(test);
}

TEST_P(Interpretation, NoMemoryForTheWindowEndsTheProgram) {
    limit_slot_memory(1000);
    const auto end = program_end_of([] { openinterwindow(id(TestId::Runs)); });
    // The end must have been captured before its status and message can be read through the
    // result.
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status(), 0);
    EXPECT_EQ(end->line(), "Not enough memory for firstimage(results) storage\n");
}

// The value is the layout flag given to open(), and the lambda turns it into the test name's
// suffix.
INSTANTIATE_TEST_SUITE_P(Layouts, Interpretation, ::testing::Values(1, 0),
                         [](const auto& info) { return info.param ? "VGA" : "EGA"; });

}  // namespace

}  // namespace quarvel

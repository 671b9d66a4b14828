#include "results/jump_screens.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "engine/number_text.h"
#include "platform/graphics.h"
#include "results/chi_square_results.h"
#include "results/normal_curve_results.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/layout.h"
#include "ui/line_gaps.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

enum : int8_t {
    kTitles = 6,
    kCountExplanation = 60,
    kNotInvestigated = 61,
    kCountSentences = 65,
    kSizeSentences = 66,
    kCompactSentences = 77,  // both screens in the 640x350 layout
};
constexpr int8_t kCountTitle = 15, kSizeTitle = 0;
constexpr int8_t kCountPrompt = 11, kSizePrompt = 1;

struct Point {
    int x, y;
};
// A message line at a height; centred lines take their x from the box.
struct Row {
    int8_t line;
    int y;
};

// The verdict's lines by band (see verdict_of), and where the number of
// jumps is repeated over the second line of the "fails" band.
struct Verdicts {
    Row no_evidence;
    Row fails[3];
    Point jumps;
    Row small;
    Row strong[2];
};

// What differs between the two screens and the two layouts. Info rows are
// relative to the information box's top left, sentences and verdicts to the
// explanation box's inside.
struct ScreenLayout {
    Rect info, explanation;
    Row titles[2];    // the explanation box's title lines, centred
    int second_rule;  // below the explanation box's top
    Verdicts verdicts;
};

constexpr ByLayout<ScreenLayout> kCountScreen{
    {{415, 252, 631, 471},
     {8, 50, 631, 240},
     {{9, 5}, {10, 20}},
     90,
     {{4, 115}, {{5, 105}, {6, 120}, {7, 145}}, {310, 120}, {7, 110}, {{8, 95}, {10, 110}}}},
    // Between the second rule and the prompt line there are 50 rows: the
    // three lines of the "fails" band stand closer.
    {{5, 202, 265, 345},
     {5, 44, 634, 199},
     {{13, 10}, {14, 25}},
     90,
     {{4, 115}, {{5, 94}, {6, 107}, {7, 120}}, {310, 107}, {7, 110}, {{8, 95}, {10, 110}}}},
};

constexpr ByLayout<ScreenLayout> kSizeScreen{
    {{10, 267, 270, 460},
     {10, 55, 630, 255},
     {{9, 5}, {10, 20}},
     105,
     {{4, 125}, {{5, 115}, {6, 130}, {7, 155}}, {290, 130}, {7, 125}, {{8, 115}, {10, 140}}}},
    // The second rule stands higher, just below the third sentence, so that
    // every verdict ends above the prompt line.
    {{5, 202, 265, 345},
     {5, 44, 634, 199},
     {{13, 10}, {14, 25}},
     97,
     {{4, 110}, {{5, 99}, {6, 112}, {7, 125}}, {290, 112}, {7, 110}, {{8, 102}, {10, 117}}}},
};

// The normal-curve picture of the jump count. In the 640x350 layout it stands
// right of the information box with its foot on the screen's last rows; the
// explanation box, drawn after it, covers its title and legend boxes (the
// picture is 218 rows high, the free area 147). At 45 pixels a standard
// deviation its frame, 271..631, lies within the explanation box's columns.
struct CurvePlace {
    int16_t mu, omega, xaxis;
};
constexpr ByLayout<CurvePlace> kCountCurve{{208, 50, 419}, {451, 45, 298}};
constexpr int16_t kCurveHeight = 10000;
constexpr int8_t kJumpCountCode = 65;

// The information box's number rows of the jump-count screen: the 640x350
// box is 143 rows high, so the two last numbers stand beside their labels.
struct CountNumbers {
    Point standardised, probability;
};
constexpr ByLayout<CountNumbers> kCountNumbers{{{140, 98}, {140, 143}}, {{160, 80}, {160, 125}}};

constexpr Rect kNotInvestigatedArea{10, 182, 629, 238};
// The window that says why 9 jumps or fewer have no screens: its lines, and
// its place over the result menu's screen, above the menu.
constexpr int kFewJumpsLines = 3;
constexpr ByLayout<Rect> kFewJumpsArea{{10, 182, 629, 238}, {10, 105, 629, 161}};

constexpr int32_t kLargeSample = 1000000;  // jumps

enum class Band { NoEvidence, Fails, Small, Strong };

// A large number of jumps is judged at 1 %: a probability from 0.01 up to
// 0.05 then reads like one above 0.05, and below 0.01 has its own verdict.
Band verdict_of(float p, int32_t jumps) {
    const bool large = jumps >= kLargeSample;
    if (p >= 0.05f || (large && p >= 0.01f)) return Band::NoEvidence;
    if (!large && p >= 0.01f) return Band::Fails;
    if (large && p >= 0.001f) return Band::Small;
    return Band::Strong;
}

float read_number(const char* text) {
    return static_cast<float>(std::atof(text));
}

// Numbers of the information box end this far inside its right edge.
constexpr int kInfoMargin = 8;

// `text` at (x, y), moved left as far as needed to end inside `box`.
void info_number(const Rect& box, int x, int y, const char* text) {
    const int right = box.right - kInfoMargin;
    const int width = textwidth(text);
    outtextxy(x + width > right ? right - width : x, y, text);
}

// The sentences at (5, 50) and (5, 65) of the explanation box with the
// probability and `sample` in the first line's gaps and, when given, the
// expected number of jumps in the second line's.
void sentences(const char* probability, const char* sample, bool expected) {
    draw_message_lines({{0, 5, 50}, {1, 5, 65}});
    const std::string first = message_line(0);
    draw_in_gap(first, 5, 50, 0, probability);
    draw_in_gap(first, 5, 50, 1, sample);
    if (!expected) return;
    char mean[20];
    real_text(mean, fields().muspecific1, 4);
    draw_in_gap(message_line(1), 5, 65, 0, mean);
}

// Background, yellow rule and title of both screens; leaves the resting text
// state (small font at 3/2, left/top-aligned) in colour 15 and empty fill.
void jump_screen_frame(int8_t title) {
    full_screen_viewport();
    crosshatch(1, 1, getmaxx() - 1, getmaxy() - 1);
    tint(YELLOW);
    line(1, 40, getmaxx() - 1, 40);
    read_message_file(kTitles);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    draw_message_line(title, getmaxx() / 2, 20);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    small_font(3, 2);
    tint(WHITE);
    setfillstyle(EMPTY_FILL, BLACK);
}

void outlined_box(const Rect& box, int colour) {
    clear_area(box);
    tint(colour);
    double_frame(box);
}

// The inside of the explanation box, 3 pixels in from its outline: the
// viewport of its lines.
Rect inside_of(const Rect& box) {
    return {box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
}

// Clears the explanation box's inside (the viewport) and draws its prompt
// and title lines; leaves centred top-aligned text at 3/2. Returns the centre
// column of its lines.
int explanation_texts(const ScreenLayout& layout, int8_t file, int8_t prompt) {
    const Rect& box = layout.explanation;
    clearviewport();
    settextjustify(CENTER_TEXT, TOP_TEXT);
    read_message_file(file);
    draw_message_line(prompt, (box.width() - 6) / 2, box.height() - 16);
    small_font(3, 2);
    tint(LIGHTGREEN);
    const int c = box.left + box.width() / 2;
    for (const Row& title : layout.titles) draw_message_line(title.line, c, title.y);
    return c;
}

// The verdict for probability p and `jumps`, centred on c in colour 14.
void verdict(const Verdicts& rows, int c, float p) {
    const int32_t jumps = static_cast<int32_t>(std::atol(fields().str6));
    settextjustify(CENTER_TEXT, TOP_TEXT);
    tint(YELLOW);
    switch (verdict_of(p, jumps)) {
        case Band::NoEvidence:
            draw_message_line(rows.no_evidence.line, c, rows.no_evidence.y);
            break;
        case Band::Fails:
            for (const Row& row : rows.fails) draw_message_line(row.line, c, row.y);
            outtextxy(rows.jumps.x, rows.jumps.y, fields().str6);
            break;
        case Band::Small:
            draw_message_line(rows.small.line, c, rows.small.y);
            break;
        case Band::Strong:
            for (const Row& row : rows.strong) draw_message_line(row.line, c, row.y);
            break;
    }
}

// The two double rules across the explanation box (full-screen viewport),
// then the text state the screens end in.
void explanation_rules(const ScreenLayout& layout) {
    const Rect& box = layout.explanation;
    full_screen_viewport();
    tint(LIGHTRED);
    for (const int y : {box.top + 45, box.top + 47, box.top + layout.second_rule,
                        box.top + layout.second_rule + 2})
        line(box.left + 2, y, box.right - 2, y);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    tint(LIGHTGRAY);
}

}  // namespace

bool jump_sizes_investigated() {
    return read_number(fields().str10) >= 0.001f;
}

void result65() {
    const ScreenLayout& layout = kCountScreen.get();
    jump_screen_frame(kCountTitle);

    // The spread of the number of jumps, as the test's probability has it:
    // variance n / 8.
    fields().omegaspecific1 = static_cast<float>(std::sqrt(state().n / 8.0));
    const CurvePlace& curve = kCountCurve.get();
    normalcurveresults(curve.mu, curve.omega, curve.xaxis, kCurveHeight, kJumpCountCode);

    const Rect& info = layout.info;
    outlined_box(info, LIGHTGREEN);
    read_message_file(kCountSentences);
    tint(YELLOW);
    const int x = info.left, y = info.top;
    draw_message_lines(
        {{12, x + 10, y + 10}, {13, x + 10, y + 50}, {14, x + 10, y + 80}, {15, x + 10, y + 125}});
    tint(WHITE);
    const CountNumbers& numbers = kCountNumbers.get();
    char probability[20];
    probability_text(probability, fields().str10);
    outtextxy(x + 10, y + 28, state().inbuffer);
    info_number(info, x + 160, y + 50, fields().str6);
    info_number(info, x + numbers.standardised.x, y + numbers.standardised.y, fields().str11);
    info_number(info, x + numbers.probability.x, y + numbers.probability.y, probability);

    small_font(1, 1);
    outlined_box(layout.explanation, LIGHTRED);
    {
        ScopedViewport inside(inside_of(layout.explanation));
        const int c = explanation_texts(layout, kCountExplanation, kCountPrompt);
        const float p = read_number(fields().str10);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        tint(WHITE);
        read_message_file(state().vgascreen ? kCountSentences : kCompactSentences);
        sentences(probability, fields().str2, true);
        verdict(layout.verdicts, c, p);
    }
    explanation_rules(layout);
}

void result66() {
    const ScreenLayout& layout = kSizeScreen.get();
    jump_screen_frame(kSizeTitle);

    const int16_t chistart = fields().chistart;
    fields().chistart = static_cast<int16_t>(chistart - 5);
    chisquarecurvewithresults(state().vgascreen ? 0 : 1);
    fields().chistart = chistart;

    const Rect& info = layout.info;
    outlined_box(info, LIGHTGREEN);
    read_message_file(kTitles);
    tint(YELLOW);
    const int x = info.left, y = info.top;
    draw_message_lines({{2, x + 10, y + 10},
                        {3, x + 10, y + 50},
                        {4, x + 10, y + 67},
                        {12, x + 10, y + 107},
                        {5, x + 10, y + 125}});
    tint(WHITE);
    char degrees[20], probability[20];
    count_text(degrees, fields().chinu);
    probability_text(probability, fields().chiprob);
    outtextxy(x + 10, y + 25, state().inbuffer);
    info_number(info, x + 160, y + 50, fields().str6);
    info_number(info, x + 160, y + 84, fields().str7);
    info_number(info, x + 200, y + 107, degrees);
    info_number(info, x + 160, y + 125, probability);

    small_font(1, 1);
    outlined_box(layout.explanation, LIGHTRED);
    {
        ScopedViewport inside(inside_of(layout.explanation));
        const int c = explanation_texts(layout, kTitles, kSizePrompt);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        tint(WHITE);
        read_message_file(state().vgascreen ? kSizeSentences : kCompactSentences);
        // The compact sentences are shared with the jump-count screen: their
        // second line ends on the expected number of jumps there too.
        sentences(probability, fields().str6, !state().vgascreen);
        draw_message_line(2, c - 85, 80);
        verdict(layout.verdicts, c, fields().chiprob);
    }
    explanation_rules(layout);
}

namespace {

// The notice window at `r` with lines `first` and `first` + 1 of its file,
// their gaps holding `numbers` (the first line's, then the second's), and
// the prompt.
void open_jump_notice(const Rect& r, int first, std::initializer_list<const char*> numbers) {
    read_message_file(kNotInvestigated);
    full_screen_viewport();
    clear_area(r);
    tint(LIGHTCYAN);
    for (const int inset : {0, 2, 4})
        rectangle(r.left + inset, r.top + inset, r.right - inset, r.bottom - inset);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    tint(WHITE);
    small_font(3, 2);
    const int x = r.middle_x(), y = r.top + 13;
    draw_message_lines({{first, x, y}, {first + 1, x, y + 15}});
    int line = first, row = y;
    for (const char* number : numbers) {
        const std::string text = message_line(line++);
        outtextxy(gap_centre(text, x - textwidth(text.c_str()) / 2, 0), row, number);
        row += 15;
    }
    small_font(1, 1);
    draw_message_line(0, x, y + 31);
    small_font(5, 4);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

}  // namespace

void opennotinvestigatedwindow() {
    open_jump_notice(kNotInvestigatedArea, 1, {});
}

void closenotinvestigatedwindow() {
    const Rect& r = kNotInvestigatedArea;
    full_screen_viewport();
    crosshatch(r.left, r.top, r.right, r.bottom);
}

void openfewjumpswindow() {
    char probability[20];
    probability_text(probability, fields().str10);
    open_jump_notice(kFewJumpsArea.get(), kFewJumpsLines, {fields().str9, probability});
}

}  // namespace quarvel

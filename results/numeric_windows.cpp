/*
 * Shows one test's numbers in a results window, beside either a data window or a reference window,
 * waits for Escape and puts the screen back. results() opens the side window first and the results
 * window second, draws the numbers over labels read from a help file, and closes the two in
 * reverse order. A non-zero includedatawindow picks the data window; zero picks the reference
 * window and moves the results window left to make room. The covered screen is kept in program
 * state, in firstimage for the results window and in secondimage for either side window, so the
 * two side windows can't be open together. Rectangles are worked out again at closing, so a close
 * call needs the same arguments and layout as its open call.
 */
#include "results/numeric_windows.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/number_text.h"
#include "engine/test_table.h"
#include "platform/graphics.h"
#include "platform/owned_file.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/help_files.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

enum : int8_t {
    kLabelsFile = 1,  // datarslt.hlp
    kBottomLineMessages = 4,
    kDataMessages = 5,
    kTitleMessages = 7,
    kReferenceMessages = 8,
};

// Runs on more bits have no reference run.
constexpr int32_t kMostReferenceBits = 1000000;
// The results window moves this far left to make room for the reference window.
constexpr int kReferenceShift = 160;
// The y values in the number tables are written out for this spacing: labels that start at 35 fall
// on 35, 50, 65 and so on. A change here moves the labels but not the numbers.
constexpr int kLineSpacing = 15;

constexpr ByLayout<int> kTop{90, 50};

// The results window of each test: its left edge and its bottom.
struct ResultsArea {
    int left;
    ByLayout<int> bottom;
};
// Indexed by test number, as the other per-test tables are. The smallest left edge, 170, clears
// the data window's right edge at 160, and after the shift of 160 it is still on the screen at 10.
constexpr ResultsArea kResultsAreas[kTestCount] = {
    {260, {230, 190}}, {180, {230, 190}}, {230, {260, 220}}, {240, {215, 175}},
    {300, {245, 205}}, {170, {215, 175}}, {170, {215, 175}}, {270, {240, 200}},
};
constexpr int kResultsRight = 630;

constexpr int kDataLeft = 10, kDataRight = 160;
constexpr int kDataMargin = 4;  // between the numbers and the text area's edge
constexpr ByLayout<int> kDataBottom{145, 105};
constexpr int kPokerDataBottom = 160;

constexpr int kReferenceLeft = 495, kReferenceRight = 630;
// The reference window's height by test.
constexpr int kReferenceHeights[kTestCount] = {125, 125, 155, 110, 140, 110, 110, 135};

// chinu and chiprob as the windows write them.
struct ChiTexts {
    // Both start empty, so a default ChiTexts can be passed where no row asks for a chi-square
    // text.
    char nu[20] = {};
    char probability[20] = {};
};

// Where a number's text comes from: a text field, a field holding a
// probability (written in the probabilities' form), or chinu or chiprob.
enum class NumberText : uint8_t { Field, Probability, ChiNu, ChiProb };

// A number's text and where it is drawn in its window's text area; no
// number when neither a field nor a chi-square text is named.
struct NumberAt {
    // May be null only with ChiNu, ChiProb or Field; draw_numbers follows it unchecked for
    // Probability.
    char (ResultFields::*field)[20];
    int x, y;
    NumberText text = NumberText::Field;
};
using NumberRow = NumberAt[6];

// A test with fewer than six numbers leaves the rest of its row zeroed: a null field with text
// Field, which draw_numbers skips.
constexpr NumberRow kResultNumbers[kTestCount] = {
    {{&ResultFields::str3, 280, 35},
     {&ResultFields::str4, 280, 50},
     {&ResultFields::str5, 280, 65},
     {&ResultFields::str6, 280, 95, NumberText::Probability}},
    {{&ResultFields::str3, 190, 65},
     {&ResultFields::str4, 340, 65, NumberText::Probability},
     {&ResultFields::str5, 190, 80},
     {&ResultFields::str6, 340, 80, NumberText::Probability},
     {&ResultFields::str7, 190, 95},
     {&ResultFields::str8, 340, 95, NumberText::Probability}},
    {{&ResultFields::str3, 325, 35},
     {&ResultFields::str4, 325, 50},
     {&ResultFields::str5, 325, 65},
     {&ResultFields::str8, 325, 80},
     {&ResultFields::str9, 325, 95},
     {&ResultFields::str7, 325, 125, NumberText::Probability}},
    {{&ResultFields::str3, 300, 35},
     {nullptr, 300, 65, NumberText::ChiNu},
     {nullptr, 300, 80, NumberText::ChiProb}},
    {{&ResultFields::str3, 220, 35},
     {&ResultFields::str4, 220, 50},
     {&ResultFields::str6, 220, 65},
     {nullptr, 220, 95, NumberText::ChiNu},
     {nullptr, 220, 110, NumberText::ChiProb}},
    {{&ResultFields::str3, 370, 35},
     {&ResultFields::str4, 370, 65},
     {&ResultFields::str6, 370, 80}},
    {{&ResultFields::str3, 375, 35},
     {&ResultFields::str4, 375, 65},
     {&ResultFields::str5, 375, 80, NumberText::Probability}},
    {{&ResultFields::str3, 280, 35},
     {&ResultFields::str4, 280, 50},
     {&ResultFields::str5, 280, 65},
     {&ResultFields::str6, 280, 80},
     {&ResultFields::str8, 280, 110, NumberText::Probability}},
};

// Bottom-aligned: each stands on the row of its counterpart in the results
// window. The Sequence Complexity reference run has the user's n and computes
// no expected value of its own, so the user's is shown.
constexpr NumberRow kReferenceNumbers[kTestCount] = {
    {{&ResultFields::des3, 10, 47},
     {&ResultFields::des4, 10, 62},
     {&ResultFields::des5, 10, 77},
     {&ResultFields::des6, 10, 107, NumberText::Probability}},
    {{&ResultFields::des3, 5, 77},
     {&ResultFields::des4, 70, 77, NumberText::Probability},
     {&ResultFields::des5, 5, 92},
     {&ResultFields::des6, 70, 92, NumberText::Probability},
     {&ResultFields::des7, 5, 107},
     {&ResultFields::des8, 70, 107, NumberText::Probability}},
    {{&ResultFields::des3, 10, 47},
     {&ResultFields::des4, 10, 62},
     {&ResultFields::des5, 10, 77},
     {&ResultFields::des8, 10, 92},
     {&ResultFields::des9, 10, 107},
     {&ResultFields::des7, 10, 137, NumberText::Probability}},
    {{&ResultFields::des3, 10, 47},
     {&ResultFields::des8, 10, 77},
     {&ResultFields::des7, 10, 92, NumberText::Probability}},
    {{&ResultFields::des3, 10, 47},
     {&ResultFields::des4, 10, 62},
     {&ResultFields::des6, 10, 77},
     {&ResultFields::des8, 10, 107},
     {&ResultFields::des7, 10, 122, NumberText::Probability}},
    {{&ResultFields::des3, 10, 47}, {&ResultFields::des4, 10, 77}, {&ResultFields::str6, 10, 92}},
    {{&ResultFields::des3, 10, 47},
     {&ResultFields::des4, 10, 77},
     {&ResultFields::des5, 10, 92, NumberText::Probability}},
    {{&ResultFields::des3, 10, 47},
     {&ResultFields::des4, 10, 62},
     {&ResultFields::des5, 10, 77},
     {&ResultFields::des6, 10, 92},
     {&ResultFields::des8, 10, 122, NumberText::Probability}},
};

// Draws a table row in the current viewport, font and justification, which the caller must have
// set, because x and y count from the viewport's corner.
void draw_numbers(const NumberRow& row, const ChiTexts& chi) {
    for (const NumberAt& number : row) {
        char probability[20];
        if (number.text == NumberText::Probability)
            probability_text(probability, fields().*number.field);
        const char* text = number.text == NumberText::ChiNu         ? chi.nu
                           : number.text == NumberText::ChiProb     ? chi.probability
                           : number.text == NumberText::Probability ? probability
                           : number.field                           ? fields().*number.field
                                                                    : nullptr;
        if (text) outtextxy(number.x, number.y, text);
    }
}

int top() {
    return kTop.get();
}

// The tables are indexed without a further check, so each function outside this namespace that
// takes a test number returns early when this is false.
bool is_test(int16_t currenttest) {
    return currenttest >= 0 && currenttest < kTestCount;
}

bool is(int16_t currenttest, TestId id) {
    return currenttest == static_cast<int16_t>(id);
}

// For test 0 the window spans columns 260 to 630 beside the data window. Beside the reference
// window it spans 100 to 470, which clears that window's left edge at 495.
Rect results_area(int16_t currenttest, int8_t includedatawindow) {
    const ResultsArea& area = kResultsAreas[currenttest];
    const int shift = includedatawindow ? 0 : kReferenceShift;
    return {area.left - shift, top(), kResultsRight - shift, area.bottom.get()};
}

// Only the bottom depends on the test: Poker has one more row, at y 50. The fixed left and top let
// closedatawindow work without a test number.
Rect data_area(int16_t currenttest) {
    const int bottom = is(currenttest, TestId::Poker) ? kPokerDataBottom : kDataBottom.get();
    return {kDataLeft, top(), kDataRight, bottom};
}

// Each height is 15 less than the distance from top to bottom of the same test's results window,
// 125 against 140 for test 0. That is the difference between the bottom insets, 18 there and 3
// here, so the two text areas match row for row.
Rect reference_area(int16_t currenttest) {
    return {kReferenceLeft, top(), kReferenceRight, top() + kReferenceHeights[currenttest]};
}

Rect inset(const Rect& area, int left_top, int right, int bottom) {
    return {area.left + left_top, area.top + left_top, area.right - right, area.bottom - bottom};
}

// The results window's text area.
Rect results_text_area(const Rect& area) {
    // The 18 pixels at the bottom keep a strip free for the line that openresultswindow centres 10
    // pixels above the edge.
    return inset(area, 3, 3, 18);
}

void set_viewport(const Rect& area) {
    const Rect visible = on_screen(area);
    setviewport(visible.left, visible.top, visible.right, visible.bottom, 1);
}

// Clears `area` and makes it the viewport.
void clear_into(const Rect& area) {
    set_viewport(area);
    clearviewport();
}

// The lines of section `marker` of datarslt.hlp at (5, first_y + 15 i), as
// many as a window `height` pixels high holds, in colour 14. A missing section
// draws nothing.
void draw_labels(const std::string& marker, int first_y, int height) {
    std::vector<std::string> lines;
    {
        // The inner block closes the file before drawing starts, and the scope object closes it
        // even if reading throws.
        const ClosingScope closing(state().infile);
        openfile(kLabelsFile);
        lines = read_help_block(state().infile, marker);
    }
    tint(YELLOW);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int step = kLineSpacing * static_cast<int>(i);
        // With a height of 140 nine lines pass, as the ninth needs 8 * 15 + 15 = 135 and a tenth
        // would need 150. first_y is not part of the sum.
        if (step + kLineSpacing > height) break;
        outtextxy(5, first_y + step, lines[i].c_str());
    }
}

}  // namespace

void results(int16_t currenttest, int8_t includedatawindow) {
    if (!is_test(currenttest)) return;
    ChiTexts chi;
    count_text(chi.nu, fields().chinu);
    probability_text(chi.probability, fields().chiprob);

    // Closes what is open on every way out, results window first.
    struct Shown {
        int16_t test;
        int8_t data;
        bool results = false, side = false;
        // Acts only for windows whose flag is set, and a flag is set only after its open call has
        // returned. It matters when something throws between opening and closing.
        ~Shown() {
            if (results) closeresultswindow(test, data);
            if (side) data ? closedatawindow() : closeDESresults();
        }
    } shown{currenttest, includedatawindow};

    includedatawindow ? opendatawindow(currenttest) : openDESresults(currenttest);
    shown.side = true;
    // Must come after the side window: both side windows end with the full-screen viewport, while
    // this one leaves its text area as the viewport, with the font and alignment that the drawing
    // below relies on.
    openresultswindow(currenttest, includedatawindow);
    shown.results = true;

    // Read only now because openresultswindow reads a message file of its own for the bottom line.
    read_message_file(kTitleMessages);
    tint(YELLOW);
    draw_message_line(0, 5, 5);
    tint(WHITE);
    outtextxy(110, 5, state().inbuffer);
    draw_numbers(kResultNumbers[currenttest], chi);

    getescapekey();
    // Cleared before the close, so that the destructor doesn't restore the same window a second
    // time.
    shown.results = false;
    closeresultswindow(currenttest, includedatawindow);
    shown.side = false;
    includedatawindow ? closedatawindow() : closeDESresults();
    tint(WHITE);
}

void openresultswindow(int16_t currenttest, int8_t includedatawindow) {
    if (!is_test(currenttest)) return;
    const Rect area = results_area(currenttest, includedatawindow);
    // Has to precede clear_area, which overwrites the pixels that closeresultswindow later puts
    // back.
    save_area(state().firstimage, area, "Not enough memory for firstimage(results) storage\n");
    clear_area(area);
    tint(LIGHTCYAN);
    double_frame(area);

    tint(LIGHTGRAY);
    const Rect text = results_text_area(area);
    clear_into(text);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    small_font(3, 2);
    // The section marker is '#' and the test's digit, so test 4 reads "#4". This holds for
    // single-digit test numbers; the data window's section is "##".
    draw_labels(std::string{'#', static_cast<char>('0' + currenttest)}, 35, area.height());

    // The bottom line lies outside the text area and is placed in screen coordinates, so the
    // viewport is widened for it and set back afterwards.
    full_screen_viewport();
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    small_font(1, 1);
    read_message_file(kBottomLineMessages);
    tint(WHITE);
    const bool jumps =
        is(currenttest, TestId::LinearComplexity) && fields().Fgt9 && !state().destest;
    draw_message_line(jumps ? 0 : 1, area.middle_x(), area.bottom - 10);

    settextjustify(LEFT_TEXT, TOP_TEXT);
    set_viewport(text);
    small_font(3, 2);
    tint(LIGHTGRAY);
}

void closeresultswindow(int16_t currenttest, int8_t includedatawindow) {
    if (!is_test(currenttest)) return;
    const Rect area = results_area(currenttest, includedatawindow);
    restore_area(state().firstimage, area.left, area.top);
}

void opendatawindow(int16_t currenttest) {
    if (!is_test(currenttest)) return;
    const Rect area = data_area(currenttest);
    save_area(state().secondimage, area,
              "Not enough memory for secondimage(resultsdata) storage\n");
    clear_area(area);
    tint(LIGHTCYAN);
    rectangle(area.left, area.top, area.right, area.bottom);
    clear_into(inset(area, 3, 3, 3));
    settextjustify(LEFT_TEXT, TOP_TEXT);
    small_font(1, 1);
    draw_labels("##", 5, area.height());

    // The numbers end at the text area's right edge, so that the widest
    // (a 2 147 483 647-bit count) is written whole.
    const int right = inset(area, 3, 3, 3).width() - kDataMargin;
    // Right-aligns by measuring: a text 40 pixels wide starts 40 pixels left of the edge.
    // textwidth depends on the current font, so small_font(1, 1) must already be in force.
    auto number = [right](int y, const char* text) { outtextxy(right - textwidth(text), y, text); };
    read_message_file(kDataMessages);
    tint(WHITE);
    number(5, fields().str0);
    // An empty str00 leaves the row at y 20 without number or message; the rows below don't move
    // up.
    if (fields().str00[0]) {
        number(20, fields().str00);
        tint(YELLOW);
        draw_message_line(0, 32, 20);
    }
    tint(WHITE);
    number(35, fields().str2);
    if (is(currenttest, TestId::Poker)) {
        tint(YELLOW);
        draw_message_line(1, 5, 50);
        char hand[20];
        count_text(hand, state().m);
        tint(WHITE);
        number(50, hand);
    }

    small_font(3, 2);
    full_screen_viewport();
    tint(LIGHTGRAY);
}

void closedatawindow() {
    restore_area(state().secondimage, kDataLeft, top());
}

void openDESresults(int16_t currenttest) {
    if (!is_test(currenttest)) return;
    const Rect area = reference_area(currenttest);
    save_area(state().secondimage, area, "Not enough memory for secondimage(help) storage\n");
    clear_area(area);
    tint(YELLOW);
    double_frame(area);
    tint(WHITE);
    read_message_file(kReferenceMessages);
    // With bottom alignment y is the text's lower edge, so the rows here are 12 more than in the
    // results window: 47 stands beside 35.
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    small_font(3, 2);
    clear_into(inset(area, 3, 3, 3));

    draw_message_line(0, 10, 17);
    // Tested first, so a long run gets this message whether or not desmissing is set. Exactly
    // 1000000 bits still counts as short enough.
    if (state().n > kMostReferenceBits) {
        draw_message_lines({{1, 10, 32}, {2, 10, 47}, {3, 10, 72}, {4, 10, 87}});
    } else if (state().desmissing) {
        draw_message_lines({{5, 10, 32}, {6, 10, 62}});
    } else {
        // The empty ChiTexts is enough because the reference rows name text fields only, with
        // their chi-square values already in des7 and des8.
        draw_numbers(kReferenceNumbers[currenttest], ChiTexts{});
    }

    small_font(1, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    full_screen_viewport();
    tint(LIGHTGRAY);
}

void closeDESresults() {
    restore_area(state().secondimage, kReferenceLeft, top());
    // openresultswindow reads destest to choose its bottom line, so this window must be closed
    // after that choice is made, as results() does.
    state().destest = 0;
}

}  // namespace quarvel

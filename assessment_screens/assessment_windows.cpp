/*
 * Draws and removes the windows that show one collection of test results, from the header and data
 * size to the comments and the verdict. The figures come from current_assessment and the program
 * state, which must be set before a window opens. Labels come from one shared message buffer, so
 * each window reads its message file before drawing lines from it, and a nested call that reads
 * another file has to come first. The header, comments and verdict save the pixels beneath them in
 * an image slot and put them back, so opening and clearing must pair up; the other windows are
 * painted over with the background pattern.
 */
#include "assessment_screens/assessment_windows.h"

#include <cstdio>
#include <string>

#include "engine/number_text.h"
#include "engine/test_table.h"
#include "platform/graphics.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"

namespace quarvel {

// The windows only read this, so it must be filled before they are drawn. For the Sequence
// Complexity test just N is set and the counts and proportions stay at their starting values.
Assessment current_assessment;

namespace {

// Message files of the windows.
constexpr int8_t kScreenTexts = 16;      // menu, data size, header, counts
constexpr int8_t kSampleTexts = 17;      // sample-size comment, fast-track header
constexpr int8_t kWithinTexts = 18;      // every proportion within its level
constexpr int8_t kVerdictTexts = 19;     // verdict
constexpr int8_t kKeyHelpTexts = 44;     // key-help bar
constexpr int8_t kProportionTexts = 47;  // a proportion above its level

// Lines of message file 17 beyond the sample-size comment.
constexpr int kFastTrackHeaderLine = 7;
constexpr int kAtLeastLine = 8;
constexpr int kNoResultsLine = 9;

constexpr Rect kHeader{10, 45, 629, 75};
// A test with a parameter gets the taller window, which grows upwards by 25 pixels while the
// bottom stays at 182, clear of the counts at 190. Its top of 85 still lies below the header's
// bottom at 75.
constexpr int kDataSizeTop = 110, kDataSizeTallTop = 85;
constexpr Rect kDataSize{50, kDataSizeTop, 589, 182};
constexpr Rect kCounts{50, 190, 589, 310};
// The comments and the verdict: the sample-size comment stands over the
// counts (it repeats the count it is about), below the data size and N; the
// 640x350 screen ends above the proportion comment's place, so there it
// stands above the counts.
constexpr ByLayout<Rect> kSampleComment{{10, 188, 470, 308}, {10, 195, 470, 315}};
// At 640x480 the taller form ends at 318 + 130 = 448, above the key-help bar that starts at 460.
constexpr ByLayout<int> kProportionTop{318, 40};
// The proportion comment ends above the key-help bar (its last line is 100
// pixels below its top).
constexpr int kProportionHeight = 130, kWithinHeight = 100;
// The verdict keeps below the header; at 640x350 it fits, with its lines
// closer, between the header and the chi-square legend.
struct VerdictPlace {
    Rect area;
    int title_dy;  // its first line below the top; the others 20 and 35 lower
};
// The last line falls at 160 + 15 + 35 = 210 in the first layout and at 77 + 6 + 35 = 118 in the
// second, inside the bottoms of 240 and 134.
constexpr ByLayout<VerdictPlace> kVerdict{{{10, 160, 470, 240}, 15}, {{10, 77, 470, 134}, 6}};

struct SampleFigures {
    const char* size;
    const char* level;
};
// Rows are in the order of sample_size_comment's results 0 to 2, and also in that of the counts
// displaycomment0 picks from; reordering one means reordering all.
constexpr SampleFigures kSampleFigures[] = {{"20", "0.05"}, {"100", "0.01"}, {"1000", "0.001"}};
// Indexed by proportion_comment's results 0 to 2; result 3 has no percentage and must not reach
// this table.
constexpr const char* kPercentages[] = {"5", "1", "0.1"};

constexpr const char* kHeaderFailure = "Not enough memory for firstimage(doheader) storage\n";
constexpr const char* kComment0Failure =
    "Not enough memory for secondimage(displaycomment0) storage\n";
constexpr const char* kComment1Failure =
    "Not enough memory for thirdimage(displaycomment1) storage\n";
constexpr const char* kComment2Failure =
    "Not enough memory for secondimage(displaycomment2) storage\n";

// Drawing and clearing both take the rectangle from here, so the area painted over is the one that
// was drawn, provided both get the same test.
Rect data_size_area(int16_t i) {
    Rect r = kDataSize;
    if (has_parameter(static_cast<TestId>(i))) r.top = kDataSizeTallTop;
    return r;
}

// Only the height depends on the comment, as number 3 has fewer lines. The corner is the same for
// every number, which lets cleardisplaycomment1 restore without knowing which one was shown.
Rect proportion_area(int16_t number) {
    const int top = kProportionTop.get();
    return {175, top, 635, top + (number == 3 ? kWithinHeight : kProportionHeight)};
}

void plain_text() {
    small_font(3, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

void centred_text() {
    small_font(3, 2);
    settextjustify(CENTER_TEXT, TOP_TEXT);
}

// Uses whatever font, justification and colour are current. After centred_lines a caller needs
// plain_text first, or the figure would be centred on x instead of starting there.
void draw_text(int x, int y, const std::string& text) {
    outtextxy(x, y, text.c_str());
}

// An empty 3-D bar round `frame` and the frame inside it, in colour `c`.
void outlined_window(const Rect& frame, int c) {
    tint(c);
    clear_area(frame);
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(frame.left, frame.top, frame.right, frame.bottom, 0, 0);
    rectangle(frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2);
}

// A commented window: its area saved in `slot`, cleared and framed in `c`.
void open_comment(ImageSlot& slot, const Rect& area, const char* failure, int c) {
    tint(c);
    open_framed_window(slot, area, failure);
}

// Lines of the buffer centred at (x, y) in the current colour.
void centred_lines(std::initializer_list<MessageAt> lines) {
    centred_text();
    draw_message_lines(lines);
}

// The alpha glyph of the 8x8 font at (x, y).
void alpha(int x, int y) {
    ScopedTextStyle style;
    // The cast is needed because 224 does not fit a signed char, and a braced initialiser refuses
    // the narrowing.
    const char glyph[] = {static_cast<char>(224), 0};
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(x, y, glyph);
}

std::string real3(double value) {
    char text[20];
    real_text(text, value, 3);
    return text;
}

}  // namespace

// Fewer than two results below 5 % call for no comment, whatever N is. Otherwise N is matched
// against rising limits, so the order of the tests matters: N = 50 with count05 = 3 gives 1, the
// row "100" and "0.01", while N = 1000 gives -1.
int16_t sample_size_comment(const Assessment& a) {
    if (a.count05 < 2) return -1;
    if (a.N < 20) return 0;
    if (a.N < 100) return 1;
    if (a.N < 1000) return 2;
    return -1;
}

// The widest level is tested first, so a collection above several levels is reported for 5 % only.
// The limits are float like the shares: a share stored as 0.05f is within its level, whereas
// against the double 0.05 it would count as above, since 0.05f is slightly larger.
int16_t proportion_comment(const Assessment& a) {
    if (a.prop05 > 0.05f) return 0;
    if (a.prop01 > 0.01f) return 1;
    if (a.prop001 > 0.001f) return 2;
    return 3;
}

void paint_assessment_area(const Rect& area) {
    // The pattern on the background the assessment screen was drawn on.
    const int background = getbkcolor();
    setbkcolor(test_screen_background());
    full_screen_viewport();
    crosshatch(area.left, area.top, area.right, area.bottom);
    // Callers go on drawing on their own background colour, so the change must not outlast the
    // pattern.
    setbkcolor(background);
}

// Saves the area before painting over it, so each call needs a clearheader before firstimage is
// used again.
void doheader(int8_t fflag) {
    const Rect& r = kHeader;
    save_area(state().firstimage, r, kHeaderFailure);
    clear_area(r);
    tint(LIGHTGRAY);
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(r.left, r.top, r.right, r.bottom, 0, 0);
    plain_text();
    const int maxx = getmaxx();
    if (fflag) {
        read_message_file(kSampleTexts);
        tint(LIGHTGREEN);
        draw_message_line(kFastTrackHeaderLine, 15, 52);
        read_message_file(kScreenTexts);
    } else {
        read_message_file(kScreenTexts);
        tint(LIGHTGREEN);
        draw_message_line(11, 15, 52);
        tint(LIGHTCYAN);
        outtextxy(125, 52, state().pastresultsfilename);
    }
    tint(LIGHTGREEN);
    draw_message_line(12, maxx - 370, 52);
    tint(LIGHTCYAN);
    outtextxy(maxx - 270, 52, state().resultstestname);
    tint(WHITE);
}

// Only the corner is given; the extent is that of the image doheader saved.
void clearheader() {
    restore_area(state().firstimage, kHeader.left, kHeader.top);
}

// Leaves `file` in the message buffer and the text style set to plain, left-justified and white. A
// caller that draws more lines must read its own message file afterwards.
void draw_key_bar(const Rect& bar, int8_t file, int line, int y, int vertical) {
    full_screen_viewport();
    tint(LIGHTGRAY);
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(bar.left, bar.top, bar.right, bar.bottom, 0, 0);
    read_message_file(file);
    small_font(1, 1);
    settextjustify(CENTER_TEXT, vertical);
    draw_message_line(line, bar.middle_x(), y);
    plain_text();
    tint(WHITE);
}

void draw_key_help_bar(int line) {
    // Measured from the bottom edge to suit both screen heights: with maxy = 479 the bar spans 460
    // to 476. clear_display_N_and_n repeats this rectangle and must change with it.
    const int maxy = getmaxy();
    draw_key_bar({140, maxy - 19, 499, maxy - 3}, kKeyHelpTexts, line, maxy - 15, TOP_TEXT);
}

void display_N_and_n(int16_t i, int8_t fflag) {
    // Goes first because it loads file 44 into the message buffer; the labels below need file 16.
    draw_key_help_bar();
    const Rect r = data_size_area(i);
    outlined_window(r, LIGHTGREEN);
    const bool parameter = has_parameter(static_cast<TestId>(i));
    // N's row lands at 150 for either window: 85 + 65 with a parameter row, 110 + 40 without.
    const int n_row = r.top + (parameter ? 65 : 40);
    read_message_file(kScreenTexts);
    plain_text();
    tint(WHITE);
    // The labels are all drawn before the Universal case below, which replaces file 16 in the
    // buffer.
    draw_message_line(8, 60, r.top + 15);
    if (parameter) draw_message_line(9, 60, r.top + 40);
    draw_message_line(10, 60, n_row);

    std::string size = std::to_string(state().bits[i]);
    if (fflag && i == static_cast<int16_t>(TestId::Universal)) {
        // Each Universal run tests the whole blocks of L bits of its file:
        // those of the smallest file are the least.
        read_message_file(kSampleTexts);
        // Widened before the multiplication, as a file of 268435456 bytes already has 2^31 bits,
        // too many for a signed 32-bit number.
        const int64_t bits = static_cast<int64_t>(state().smallestfilesize) * 8;
        // A block size of zero or less would make the division below fail or mean nothing, so 1
        // stands in and leaves the bit count as it is.
        const int64_t L = state().blocksize > 0 ? state().blocksize : 1;
        // The integer division drops the incomplete last block: 1000 bytes are 8000 bits, and with
        // L = 7 that is 1142 blocks, or 7994 bits.
        size = message_line(kAtLeastLine) + " " + std::to_string(bits / L * L);
    }
    tint(LIGHTCYAN);
    draw_text(450, r.top + 15, size);
    if (parameter) {
        // The retrieval keeps the parameter of either test in one field, while the fast track has
        // a separate one for Poker and for Universal.
        const int value = !fflag ? state().current_handorblocksize
                          : i == static_cast<int16_t>(TestId::Poker) ? state().m
                                                                     : state().blocksize;
        draw_text(510, r.top + 40, std::to_string(value));
    }
    draw_text(510, n_row, std::to_string(current_assessment.N));
    tint(WHITE);
}

// Needs the same i as the drawing call, since the window's top depends on the test.
void clear_display_N_and_n(int16_t i) {
    const int maxy = getmaxy();
    paint_assessment_area({140, maxy - 19, 499, maxy - 3});
    paint_assessment_area(data_size_area(i));
}

void display_counts_and_proportions_f(int16_t) {
    const Assessment& a = current_assessment;
    outlined_window(kCounts, LIGHTGREEN);
    read_message_file(kScreenTexts);
    plain_text();
    tint(WHITE);
    draw_message_lines({{13, 60, 200}, {14, 60, 230}, {15, 60, 260}});
    alpha(246, 205);
    alpha(211, 235);
    alpha(241, 265);
    tint(LIGHTCYAN);
    const int32_t counts[] = {a.count05, a.count01, a.count001};
    const float proportions[] = {a.prop05, a.prop01, a.prop001};
    for (int k = 0; k < 3; ++k) {
        // One column per level, at x = 320, 420 and 520, with the count above its proportion.
        draw_text(320 + 100 * k, 230, std::to_string(counts[k]));
        draw_text(320 + 100 * k, 260, real3(proportions[k]));
    }
    tint(WHITE);
}

void clear_display_counts_and_proport() {
    paint_assessment_area(kCounts);
}

void display_no_results() {
    // Takes the counts window's rectangle, so clear_display_counts_and_proport removes either one.
    outlined_window(kCounts, LIGHTGREEN);
    read_message_file(kSampleTexts);
    centred_text();
    tint(YELLOW);
    draw_message_line(kNoResultsLine, kCounts.middle_x(), kCounts.top + 50);
    plain_text();
    tint(WHITE);
}

void displaycomment0(int16_t number, int16_t) {
    // Returns before anything is saved, so after a number of -1 cleardisplaycomment0 must not be
    // called: secondimage would not hold this window's background.
    if (number < 0 || number > 2) return;
    const Rect& r = kSampleComment.get();
    open_comment(state().secondimage, r, kComment0Failure, BROWN);
    read_message_file(kSampleTexts);
    const int xc = r.middle_x(), y1 = r.top;
    tint(LIGHTCYAN);
    centred_lines({{5, xc, y1 + 15}});
    tint(WHITE);
    centred_lines({{2, xc - 20, y1 + 35}, {3, xc - 30, y1 + 50}, {4, xc, y1 + 65}});
    plain_text();
    // The level and the count belong to the same row: number 1 prints "100" and "0.01" above, then
    // "0.01" again with count01 in the last line.
    const SampleFigures& f = kSampleFigures[number];
    draw_text(410, y1 + 35, f.size);
    draw_text(345, y1 + 50, f.level);
    tint(YELLOW);
    centred_lines({{6, xc - 50, y1 + 85}});
    plain_text();
    const Assessment& a = current_assessment;
    const int32_t counts[] = {a.count05, a.count01, a.count001};
    draw_text(275, y1 + 85, f.level);
    draw_text(370, y1 + 85, std::to_string(counts[number]));
    tint(WHITE);
}

void cleardisplaycomment0() {
    const Rect& r = kSampleComment.get();
    restore_area(state().secondimage, r.left, r.top);
}

void displaycomment1(int16_t number, int16_t i) {
    // The test is checked as well because it selects a message line below.
    if (number < 0 || number > 3 || i < 0 || i >= kTestCount) return;
    const Rect r = proportion_area(number);
    open_comment(state().thirdimage, r, kComment1Failure, RED);
    const int xc = r.middle_x(), y1 = r.top;
    tint(WHITE);
    if (number < 3) {
        read_message_file(kProportionTexts);
        centred_lines({{0, xc, y1 + 35}, {1, xc, y1 + 50}, {2, xc, y1 + 65}, {3 + i, xc, y1 + 80}});
        tint(YELLOW);
        centred_lines({{12, xc, y1 + 100}});
        plain_text();
        tint(LIGHTCYAN);
        draw_text(r.left + 155, y1 + 35, kPercentages[number]);
        draw_text(r.left + 305, y1 + 50, kPercentages[number]);
    } else {
        read_message_file(kWithinTexts);
        tint(LIGHTCYAN);
        centred_lines({{13, xc - 50, y1 + 35}});
        tint(WHITE);
        centred_lines({{4 + i, xc, y1 + 50}, {12, xc - 50, y1 + 65}});
        plain_text();
        tint(LIGHTCYAN);
        draw_text(r.right - 120, y1 + 65, std::to_string(state().bits[i]));
    }
    plain_text();
    tint(WHITE);
}

void cleardisplaycomment1() {
    // The corner must equal that of proportion_area.
    restore_area(state().thirdimage, 175, kProportionTop.get());
}

// Reads chiprob, so the check has to be worked out first; fisher_entry calls partE before this. It
// shares secondimage with the sample-size comment and the test chooser, so neither may still be
// open.
void displaycomment2() {
    const Rect& r = kVerdict.get().area;
    open_comment(state().secondimage, r, kComment2Failure, BROWN);
    read_message_file(kVerdictTexts);
    const int xc = r.middle_x(), y1 = r.top + kVerdict.get().title_dy;
    const bool fits = fields().chiprob > 0.01f;
    tint(LIGHTCYAN);
    centred_lines({{11, xc, y1}});
    tint(fits ? WHITE : YELLOW);
    centred_lines({{fits ? 7 : 9, xc - 20, y1 + 20}, {fits ? 8 : 10, xc - 30, y1 + 35}});
    plain_text();
    tint(WHITE);
}

void cleardisplaycomment2() {
    const Rect& r = kVerdict.get().area;
    restore_area(state().secondimage, r.left, r.top);
}

}  // namespace quarvel

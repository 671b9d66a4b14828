#include "archive/retrieval.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_files.h"
#include "archive/records.h"
#include "archive/retrieval_reading.h"
#include "archive/save_windows.h"
#include "archive/window_parts.h"
#include "engine/test_table.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/owned_file.h"
#include "state/program_state.h"
#include "ui/chooser.h"
#include "ui/cipher_names.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

// Message files of the windows.
constexpr int8_t kNoticeTexts = 41;     // nothing saved, hand or block size
constexpr int8_t kChoiceTexts = 42;     // test, bit size
constexpr int8_t kCipherTexts = 44;     // cipher window
constexpr int8_t kNoResultsTexts = 46;  // no results of the test

// The cipher window, the same in both layouts.
constexpr Rect kCipherFrame{240, 100, 619, 260};
constexpr Rect kCipherArea{238, 98, 621, 262};
constexpr Rect kCipherUpper{242, 102, 617, 162};
constexpr Rect kCipherField{300, 195, 569, 225};
constexpr Rect kCipherInstruction{280, 241, 579, 257};
constexpr int kCipherX = 315, kCipherY = 200;
constexpr int kGlyphsX = 419, kGlyphsY = 247;

constexpr ByLayout<Rect> kNothingSavedArea{{310, 195, 500, 300}, {210, 60, 450, 200}};
constexpr Rect kNoResultsArea{180, 210, 459, 280};
constexpr const char* kNoticeFailure = "Not enough memory for firstimage(pastresults) storage\n";

// A window of the column of choices: its frame, the title (drawn when a
// chooser is offered), the line shown instead when there is one size, and
// the row of the chooser (and of the size windows' label). The 640x350
// screen holds the three windows in less height.
struct ChoiceWindow {
    Rect frame;
    int title_y, single_y, row_y;
    Rect instruction() const { return {160, frame.bottom - 17, 479, frame.bottom - 3}; }
    // The instruction box with the descenders of its line, which reach below it.
    Rect instruction_drawn() const { return {160, frame.bottom - 17, 479, frame.bottom - 1}; }
};
constexpr ByLayout<ChoiceWindow> kTestWindow{{{40, 100, 599, 200}, 125, 125, 150},
                                             {{40, 68, 599, 142}, 76, 76, 99}};
constexpr ByLayout<ChoiceWindow> kBitSizeWindow{{{40, 210, 599, 330}, 230, 250, 280},
                                                {{40, 150, 599, 234}, 158, 164, 190}};
constexpr ByLayout<ChoiceWindow> kSizeWindow{{{40, 340, 599, 455}, 360, 380, 410},
                                             {{40, 244, 599, 325}, 252, 258, 284}};
constexpr int kTestX = 200, kSizeX = 410, kLabelX = 190;
constexpr int kTestShownRight = 454, kSizeShownLeft = 395, kSizeShownRight = 534;

// The lines of a size window.
struct SizeTexts {
    int8_t file;
    int title, label, instruction, single;
};
constexpr SizeTexts kBitSizeTexts{kChoiceTexts, 1, 7, 11, 13};
// The key-help bars of file kChoiceTexts: F10 goes back from a size window;
// the test window is the first, with no F10 in its bar.
constexpr int kSizeKeysLine = 12, kTestKeysLine = 14;
constexpr SizeTexts kSizeTexts{kNoticeTexts, 8, 11, 12, 13};

// The key-help bar at the bottom with `line` of the buffer (size 1).
void key_help_bar(int line) {
    const int maxy = getmaxy();
    tint(LIGHTGRAY);
    setfillstyle(EMPTY_FILL, LIGHTGRAY);
    bar3d(140, maxy - 19, 499, maxy - 3, 0, 0);
    centred_text();
    setusercharsize(1, 1, 1, 1);
    draw_message_line(line, 320, maxy - 15);
    setusercharsize(3, 2, 3, 2);
}

// A notice in slot firstimage: an outlined empty bar with a frame 2 pixels
// inside in light green, two lines of `file` in light cyan `first_y` and
// `first_y` + 15 below its top and the prompt (size 1) 12 above its bottom;
// then the wait for Esc, or Alt-X, which sets finishedprogram.
void open_notice(const Rect& area, int8_t file, int first, int second, int prompt, int first_y) {
    save_area(state().firstimage, area, kNoticeFailure);
    full_screen_viewport();
    tint(LIGHTGREEN);
    setfillstyle(EMPTY_FILL, LIGHTGREEN);
    bar3d(area.left, area.top, area.right, area.bottom, 0, 0);
    rectangle(area.left + 2, area.top + 2, area.right - 2, area.bottom - 2);
    read_message_file(file);
    tint(LIGHTCYAN);
    centred_text();
    const int x = area.middle_x();
    draw_message_lines({{first, x, area.top + first_y}, {second, x, area.top + first_y + 15}});
    setusercharsize(1, 1, 1, 1);
    draw_message_line(prompt, x, area.bottom - 12);
    plain_text();
    if (getescapeoraltxkey() == 2) state().finishedprogram = 1;
}

// The frame and title of a choice window.
void open_choice_window(const ChoiceWindow& w, int title) {
    open_window(w.frame, LIGHTGREEN);
    tint(YELLOW);
    centred_text();
    draw_message_line(title, 320, w.title_y);
}

// The instruction box of a choice window with `line` in colour `text`.
void choice_instruction(const ChoiceWindow& w, int line, int text) {
    const Rect box = w.instruction();
    instruction_box(box, line, box.bottom - 7, text);
    tint(LIGHTGRAY);
    arrow_glyphs(309, box.bottom - 7);
}

bool no_sizes(int16_t last_item) {
    return last_item == kNoResultsFile || last_item < 0;
}

// A size window over `list` (items 0 ... last_item), built by `prepare`
// unless repeat1 is set: with several sizes the chooser `code`, with one the
// size taken and said so, with none the no-results window. The size chosen,
// shown on the window's row unless Esc, Alt-X or F10 ended the choice.
std::optional<int32_t> offer_sizes(void (*prepare)(), const std::vector<std::string>& list,
                                   const int16_t& last_item, const ChoiceWindow& w,
                                   const SizeTexts& texts, int8_t code) {
    if (!state().repeat1) prepare();
    state().repeat1 = 1;
    if (no_sizes(last_item)) {
        opennoresultsforthistestwindow();
        closenoresultsforthistestwindow();
        return std::nullopt;
    }
    read_message_file(kChoiceTexts);
    key_help_bar(kSizeKeysLine);
    read_message_file(texts.file);
    const bool several = last_item > 0;
    if (several) {
        open_choice_window(w, texts.title);
    } else {
        open_window(w.frame, LIGHTGREEN);
        tint(WHITE);
        centred_text();
        draw_message_line(texts.single, 319, w.single_y);
    }
    tint(WHITE);
    plain_text();
    draw_message_line(texts.label, kLabelX, w.row_y);
    int index = 0;
    if (several) {
        choice_instruction(w, texts.instruction, LIGHTCYAN);
        plain_text();
        index = makeachoice(code, kSizeX, static_cast<int16_t>(w.row_y));
        clear_area(w.instruction_drawn());
    }
    const std::string& chosen = list[index];
    if (!(state().returntomenu || state().finishedprogram || state().F10)) {
        clear_area({kSizeShownLeft, w.row_y - 5, kSizeShownRight, w.row_y + 25});
        tint(YELLOW);
        plain_text();
        outtextxy(kSizeX, w.row_y, chosen.c_str());
    }
    return static_cast<int32_t>(std::strtol(chosen.c_str(), nullptr, 10));
}

// Paints the choice window `w` over with the screen's background: the
// page's pattern on the page's own colour, whatever a chooser left set.
void paint_over_window(const ChoiceWindow& w) {
    const Rect& f = w.frame;
    const int background = getbkcolor();
    setbkcolor(test_screen_background());
    paint_over({f.left - 2, f.top - 2, f.right + 2, f.bottom + 2});
    setbkcolor(background);
}

void paint_size_windows_over() {
    paint_over_window(kBitSizeWindow.get());
    paint_over_window(kSizeWindow.get());
}

bool left_retrieval() {
    return state().returntomenu || state().finishedprogram;
}

// Where a step goes next.
enum class Step { Test, BitSize, Read, Leave };

// The bit-size window, then the hand/block-size window for Poker and
// Universal. F10 in the bit-size window goes back to the test, F10 in the
// hand/block-size window to the bit size (to the test when the one bit size
// was taken without a chooser).
Step choose_sizes() {
    state().repeat1 = 0;
    openselectbitsizewindow();
    if (left_retrieval()) return Step::Leave;
    if (state().F10 || no_sizes(state().last_item_bitsize)) return Step::Test;
    if (!has_size_field(static_cast<TestId>(state().current_testname_selection))) return Step::Read;
    state().repeat1 = 0;
    openselecthandorblocksizewindow();
    if (left_retrieval()) return Step::Leave;
    if (no_sizes(state().last_item_handorblocksize)) return Step::Test;
    if (!state().F10) return Step::Read;
    paint_over_window(kSizeWindow.get());
    return state().last_item_bitsize > 0 ? Step::BitSize : Step::Test;
}

}  // namespace

int8_t checkifanytestresultssaved() {
    std::vector<std::string> names;
    if (const OwnedFile file{open_kept_file(kCipherNamesFile, "r")})
        names = read_cipher_names(file.get());
    if (!names.empty()) return 1;
    opennotestresultsexistwindow();
    closenotestresultsexistwindow();
    return 0;
}

void opennotestresultsexistwindow() {
    quarvel::open_notice(quarvel::kNothingSavedArea.get(), quarvel::kNoticeTexts, 5, 6, 7, 30);
}

void closenotestresultsexistwindow() {
    const Rect& area = quarvel::kNothingSavedArea.get();
    restore_area(state().firstimage, area.left, area.top);
}

int8_t openselectciphernamewindow() {
    if (!checkifanytestresultssaved()) return 0;
    full_screen_viewport();
    const int maxy = getmaxy();
    // The window and the key-help bar give the page back on every way out.
    SavedWindow window(state().firstimage, quarvel::kCipherArea,
                       "Not enough memory for firstimage(cipher) storage\n");
    SavedWindow legend(state().secondimage, {5, maxy - 19, 634, maxy - 3},
                       "Not enough memory for secondimage(cipher) storage\n");
    clear_menu_legend();
    full_screen_viewport();
    read_message_file(quarvel::kCipherTexts);
    const Rect& frame = quarvel::kCipherFrame;
    open_window(frame, LIGHTCYAN);
    const int middle = frame.middle_x();
    centred_text();
    draw_message_line(4, middle, 110);
    tint(LIGHTGREEN);
    draw_message_lines({{5, middle, 128}, {6, middle, 146}});
    instruction_box(quarvel::kCipherInstruction, 7, 245);
    key_help_bar(8);
    tint(LIGHTGRAY);
    arrow_glyphs(quarvel::kGlyphsX, quarvel::kGlyphsY);
    plain_text();

    makeachoice(2, quarvel::kCipherX, quarvel::kCipherY);
    if (state().returntomenu || state().finishedprogram) return 1;

    clear_area(quarvel::kCipherField);
    tint(YELLOW);
    plain_text();
    outtextxy(quarvel::kCipherX, quarvel::kCipherY, state().pastresultsfilename);
    clear_area(quarvel::kCipherUpper);
    read_message_file(quarvel::kCipherTexts);
    centred_text();
    tint(LIGHTCYAN);
    draw_message_line(11, middle, 110);
    tint(LIGHTGREEN);
    draw_message_lines({{12, middle, 128}, {13, middle, 146}});
    clear_area(quarvel::kCipherInstruction);
    instruction_box(quarvel::kCipherInstruction, 10, 245);
    plain_text();

    const int8_t key = getescapeoraltxorspacebarkey();
    if (key == 1) {
        state().returntomenu = 1;
        return 0;
    }
    if (key == 3) state().finishedprogram = 1;
    return 1;
}

void openselecttestwindow() {
    const ChoiceWindow& w = quarvel::kTestWindow.get();
    full_screen_viewport();
    read_message_file(quarvel::kChoiceTexts);
    if (!state().repeat0) open_choice_window(w, 0);
    state().repeat0 = 1;
    quarvel::key_help_bar(quarvel::kTestKeysLine);
    quarvel::choice_instruction(w, 11, LIGHTGRAY);
    plain_text();
    makeachoice(0, quarvel::kTestX, static_cast<int16_t>(w.row_y));
    state().F10 = 0;  // takes the test shown, as Enter does
    clear_area({185, w.row_y - 5, quarvel::kTestShownRight, w.row_y + 25});
    tint(YELLOW);
    plain_text();
    outtextxy(quarvel::kTestX, w.row_y, state().resultstestname);
    clear_area(w.instruction_drawn());
}

void openselectbitsizewindow() {
    const std::optional<int32_t> size =
        quarvel::offer_sizes(prepare_bitsize_array, state().bitsize, state().last_item_bitsize,
                             quarvel::kBitSizeWindow.get(), quarvel::kBitSizeTexts, 1);
    if (!size) return;
    state().current_bitsize = *size;
    if (state().current_testname_selection >= 0 && state().current_testname_selection < kTestCount)
        state().bits[state().current_testname_selection] = state().current_bitsize;
}

void openselecthandorblocksizewindow() {
    const std::optional<int32_t> size = quarvel::offer_sizes(
        prepare_handorblocksize_array, state().handorblocksize, state().last_item_handorblocksize,
        quarvel::kSizeWindow.get(), quarvel::kSizeTexts, 6);
    if (size) state().current_handorblocksize = static_cast<int16_t>(*size);
}

bool select_past_results() {
    state().repeat0 = state().repeat1 = 0;
    scrtest(8);
    // The windows' background from the start, as the list choosers leave it.
    setbkcolor(state().prettycolors ? BLUE : BLACK);
    for (;;) {
        openselecttestwindow();
        if (left_retrieval()) return false;
        Step step = Step::BitSize;
        while (step == Step::BitSize) step = choose_sizes();
        release_size_lists();
        if (step == Step::Leave) return false;
        if (step == Step::Read) {
            if (prepare_selected_data() > 0) return true;
            opennoresultsforthistestwindow();
            closenoresultsforthistestwindow();
            if (left_retrieval()) return false;
        }
        // Back to the test window, which keeps its frame and title.
        state().F10 = 0;
        quarvel::paint_size_windows_over();
    }
}

void opennoresultsforthistestwindow() {
    quarvel::open_notice(quarvel::kNoResultsArea, quarvel::kNoResultsTexts, 14, 15, 11, 15);
}

void closenoresultsforthistestwindow() {
    restore_area(state().firstimage, quarvel::kNoResultsArea.left, quarvel::kNoResultsArea.top);
}

}  // namespace quarvel

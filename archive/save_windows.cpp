#include "archive/save_windows.h"

#include <cstdio>
#include <string>

#include "archive/window_parts.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/snapshots.h"
#include "platform/speaker.h"
#include "state/program_state.h"
#include "ui/chooser.h"
#include "ui/entry_fields.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"

namespace quarvel {

namespace {

// Message files of the windows.
constexpr int8_t kNoticeTexts = 41;  // already recorded, not saved
constexpr int8_t kCipherTexts = 44;  // cipher, new cipher, saved

constexpr Rect kCipherFrame{240, 100, 619, 260};
constexpr Rect kChoiceField{300, 195, 569, 225};
constexpr Rect kCipherInstruction{280, 241, 579, 257};
constexpr int kChoiceX = 315, kChoiceY = 200;

constexpr Rect kNewCipherFrame{240, 270, 619, 370};
constexpr Rect kNewCipherInstruction{290, 351, 569, 367};
constexpr Rect kNameShown{305, 315, 574, 345};
constexpr int kNameX = 320, kNameY = 320, kNameLetters = 24;

constexpr Rect kSaveWindows{238, 98, 621, 372};
constexpr Rect kSavedFrame{260, 390, 600, 430};
constexpr int kSavedX = 300, kSavedY = 400;

// The coordinates above are those of the 640x480 layout. The 640x350 screen
// ends above the lower windows, so there the cipher and new-cipher windows
// are raised by 56 pixels, which keeps them between the heading's rule and the
// key legend, and the saved message by 140, which keeps it over the area of
// the windows, as it is on the larger screen.
constexpr ByLayout<int> kWindowsRaised{0, 56};
constexpr ByLayout<int> kSavedRaised{0, 140};

Rect placed(const Rect& area) {
    return area.moved(0, -kWindowsRaised.get());
}
int placed_y(int y) {
    return y - kWindowsRaised.get();
}
// The saved message stays 50 times 100 ms unless a key is waiting.
constexpr int kSavedShows = 50;
constexpr unsigned kSavedPauseMs = 100;

// The notices, in slot fourthimage.
constexpr ByLayout<Rect> kNoticeArea{{70, 295, 610, 395}, {10, 120, 450, 220}};
constexpr const char* kNoticeFailure = "Not enough memory for fourthimage(length) storage\n";

// The line of the cipher texts that says a name with a blank cannot be saved.
constexpr int kBlankInNameLine = 15;

MenuLegend menu_legend;

// The window of a notice in slot fourthimage, its double frame in colour
// `frame`, with `lines` of message file 41 (y below the top) centred in white
// and line `prompt` at size 1 10 pixels above the bottom.
void open_notice(int frame, std::initializer_list<std::pair<int, int>> lines, int prompt) {
    clear_menu_legend();
    const Rect& area = kNoticeArea.get();
    tint(frame);
    open_framed_window(state().fourthimage, area, kNoticeFailure);
    read_message_file(kNoticeTexts);
    tint(WHITE);
    centred_text();
    for (const auto& [line, y] : lines) draw_message_line(line, area.middle_x(), area.top + y);
    setusercharsize(1, 1, 1, 1);
    draw_message_line(prompt, area.middle_x(), area.bottom - 10);
    plain_text();
}

void close_notice() {
    const Rect& area = kNoticeArea.get();
    restore_area(state().fourthimage, area.left, area.top);
    draw_menu_legend();
}

}  // namespace

void set_menu_legend(MenuLegend legend) {
    menu_legend = legend;
}

void draw_menu_legend() {
    if (menu_legend.draw) menu_legend.draw();
}

void clear_menu_legend() {
    if (menu_legend.clear) menu_legend.clear();
}

void paint_over(const Rect& area) {
    full_screen_viewport();
    setfillstyle(XHATCH_FILL, state().prettycolors ? MAGENTA : DARKGRAY);
    bar(area.left, area.top, area.right, area.bottom);
}

Rect save_backdrop() {
    constexpr ByLayout<Rect> kBackdrop{{230, 240, 630, 460}, {216, 110, 630, 330}};
    return kBackdrop.get();
}

void close_save_windows() {
    const Rect area = placed(kSaveWindows);
    restore_area(state().seventhimage, area.left, area.top);
}

void show_not_saved_window(NotSaved why) {
    if (why == NotSaved::Unwritable) {
        open_notice(LIGHTRED, {{14, 20}, {15, 45}}, 7);
    } else {
        open_notice(LIGHTRED, {{14, 20}}, 7);
        const Rect& area = kNoticeArea.get();
        read_message_file(kCipherTexts);
        tint(WHITE);
        centred_text();
        draw_message_line(kBlankInNameLine, area.middle_x(), area.top + 45);
        plain_text();
    }
    if (getescapeoraltxkey() == 2) state().finishedprogram = 1;
    close_notice();
}

void openchooseciphernamewindow() {
    full_screen_viewport();
    save_area(state().seventhimage, placed(kSaveWindows),
              "Not enough memory for seventhimage(save windows) storage\n");
    clear_menu_legend();
    read_message_file(kCipherTexts);
    open_window(placed(kCipherFrame), LIGHTGREEN);
    const int middle = kCipherFrame.middle_x(), maxy = getmaxy();
    centred_text();
    draw_message_line(0, middle, placed_y(110));
    tint(LIGHTCYAN);
    outtextxy(middle, placed_y(130), state().inputfilename ? state().inputfilename : "");
    draw_message_line(1, middle, placed_y(155));
    instruction_box(placed(kCipherInstruction), 7, placed_y(245));
    setfillstyle(EMPTY_FILL, LIGHTGRAY);
    bar3d(150, maxy - 15, 489, maxy - 3, 0, 0);
    setusercharsize(1, 1, 1, 1);
    draw_message_line(8, 320, maxy - 14);
    plain_text();
    arrow_glyphs(419, placed_y(247));

    makeachoice(3, kChoiceX, placed_y(kChoiceY));

    clear_area(placed(kChoiceField));
    outtextxy(kChoiceX, placed_y(kChoiceY), state().pastresultsfilename);
    clear_area(placed(kCipherInstruction));
}

void opennewciphernamewindow(char (&newciphername)[26]) {
    full_screen_viewport();
    read_message_file(kCipherTexts);
    open_window(placed(kNewCipherFrame), LIGHTGREEN);
    centred_text();
    draw_message_line(2, kNewCipherFrame.middle_x(), placed_y(280));
    instruction_box(placed(kNewCipherInstruction), 9, placed_y(353));
    plain_text();

    getciphername(kNameX, placed_y(kNameY), kNameLetters, newciphername);
    if (state().returntomenu || state().finishedprogram) return;

    setfillstyle(SOLID_FILL, BLACK);
    const Rect shown = placed(kNameShown);
    bar(shown.left, shown.top, shown.right, shown.bottom);
    tint(YELLOW);
    outtextxy(kNameX, placed_y(kNameY), newciphername);
}

void openresultsalreadyrecordedwindow(const char* date) {
    quarvel::open_notice(LIGHTCYAN, {{0, 10}, {2, 45}, {3, 65}}, 4);
    const Rect& area = quarvel::kNoticeArea.get();
    // The date follows its words, centred with them.
    tint(WHITE);
    quarvel::centred_text();
    const std::string saved_on = quarvel::message_line(1) + " " + date;
    outtextxy(area.middle_x(), area.top + 25, saved_on.c_str());
    quarvel::plain_text();
}

void closeresultsalreadyrecordedwindo() {
    quarvel::close_notice();
}

void clear_screen() {
    quarvel::close_save_windows();
}

void print_saved_message() {
    read_message_file(kCipherTexts);
    const int raised = kSavedRaised.get();
    const Rect frame = kSavedFrame.moved(0, -raised);
    open_window(frame, LIGHTCYAN);
    plain_text();
    tint(LIGHTGREEN);
    // Paced by the delay; a key pressed meanwhile is seen by kbhit.
    for (int shown = 0; shown < kSavedShows; ++shown) {
        draw_message_line(3, kSavedX, kSavedY - raised);
        if (shown == 0) write_wait_snapshot();
        delay(kSavedPauseMs);
        if (kbhit()) break;
    }
    paint_over({frame.left - 2, frame.top - 2, frame.right + 2, frame.bottom + 2});
}

}  // namespace quarvel

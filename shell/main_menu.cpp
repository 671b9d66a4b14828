/*
 * Draws the main page and runs its menu through run_menu, which is given three callbacks: one
 * draws an entry, one runs it and one shows its help. An entry is either a test, started through
 * its test_info operation after a check of the data file's size, or one of two functions. Results
 * travel through the shared state: finishedprogram ends the page, returntomenu skips the steps
 * after a test, and keyhit receives the key of the closing prompt. What runs may draw over the
 * page, so it is rebuilt afterwards.
 */
#include "shell/main_menu.h"

#include <cstdio>

#include "archive/retrieval.h"
#include "archive/save_windows.h"
#include "engine/test_files.h"
#include "engine/test_table.h"
#include "fast_track/fast_track.h"
#include "platform/graphics.h"
#include "platform/owned_file.h"
#include "shell/file_selection.h"
#include "shell/menu_drawing.h"
#include "shell/page_helpers.h"
#include "shell/past_results.h"
#include "shell/result_menu.h"
#include "state/program_state.h"
#include "ui/help_windows.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/menu_loop.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr int kEntries = 10;
// Entries 0 to 7 are used directly as TestId values, so the menu order and that enumeration must
// agree; this entry and the next are functions and are tested for first.
constexpr int kPastResultsEntry = 8;
constexpr int kFastTrackEntry = 9;
constexpr int kMenuX = 20;
constexpr ByLayout<int> kMenuTop{130, 60};
constexpr int8_t kTitleMessages = 9;
constexpr int8_t kLegendMessages = 10;
constexpr int8_t kMenuLabels = 11;
constexpr int8_t kPageMessages = 24;
constexpr int8_t kTooSmallMessages = 43;
constexpr ByLayout<Rect> kTooSmallArea{{230, 195, 615, 310}, {10, 60, 450, 175}};

// The lines of the file-too-small window for entries 5, 6 and 7.
constexpr int kTooSmallLines[3][3] = {{8, 12, 14}, {8, 12, 15}, {11, 12, 13}};

// The title's band; in the 640x350 layout it stands higher, clear of the
// menu panel's top.
constexpr ByLayout<Rect> kTitleBand{{90, 10, 550, 60}, {90, 4, 550, 54}};

// Inside the block coordinates are relative to the band, which is 460 wide, so x 230 centres the
// title. Afterwards the text style, alignment and viewport are put back to what the rest of the
// page draws with.
void title(int8_t messages) {
    {
        ScopedViewport band(kTitleBand.get());
        tint(WHITE);
        outlined_empty_bar({0, 0, 460, 50});
        read_message_file(messages);
        settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
        setusercharsize(5, 4, 5, 4);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        draw_message_line(0, 230, 21);
    }
    tint(LIGHTGRAY);
    small_font(3, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    full_screen_viewport();
}

// Whether the data file holds the minimum the test needs; the window says
// so when it does not. A file that does not open is left to the test.
bool large_enough(TestId test, int entry) {
    const int32_t minimum = test_info(test).minimum_file_size;
    if (minimum == 0) return true;
    state().fileexistence = 0;
    {
        // Created before the open, so infile is closed on the early return too, and in any case
        // before the window opens or the test runs.
        const ClosingScope closing(state().infile);
        openopeninputfile();
        if (!state().fileexistence) return true;
        sizeofinfile();
    }
    // A size of -1, from a failed query, is below the minimum too and so also leads to the window.
    if (state().filesize >= minimum) return true;
    // The open waits for Esc itself, which is why the close can follow at once.
    openfiletoosmallfortestwindow(static_cast<int16_t>(entry));
    closefiletoosmallfortestwindow(static_cast<int16_t>(entry));
    return false;
}

// The past-results retrieval; false when the cipher window left the page as it was.
bool past_results() {
    set_menu_legend({menuescapebox, clearmenuescapebox});
    // False travels through run_entry to the menu as EntryRun::Stay, so nothing is redrawn.
    if (!openselectciphernamewindow()) return false;
    if (!state().finishedprogram && !state().returntomenu) getresults();
    return true;
}

// Runs entry `entry`; false when nothing ran and the page stays as it is.
bool run_entry(int entry) {
    if (entry == kPastResultsEntry) return past_results();
    if (entry == kFastTrackEntry) {
        fasttestselection();
        return true;
    }
    const TestId test = static_cast<TestId>(entry);
    if (!large_enough(test, entry)) return false;
    test_info(test).operation(0, state().inputfilename);
    // A test that left finishedprogram or returntomenu set skips this step, yet the entry still
    // counts as run, because the page needs redrawing.
    if (!state().finishedprogram && !state().returntomenu) choose(static_cast<int16_t>(entry));
    return true;
}

}  // namespace

void run_main_page() {
    const int maxx = getmaxx(), maxy = getmaxy();
    const int y1 = kMenuTop.get();
    full_screen_viewport();
    page_fill(GREEN);
    // With menurepeat set, the screen is not cleared and only the bottom strip is filled before
    // the title and menu are drawn. The flag is used up here, so the next call clears the screen
    // unless it is set again.
    if (!state().menurepeat) {
        cleardevice();
        bar3d(0, 0, maxx, maxy, 0, 0);
    } else {
        bar(50, maxy - 17, 590, maxy - 3);
        state().menurepeat = 0;
    }
    title(kPageMessages);
    setfillstyle(EMPTY_FILL, BLACK);
    page_background();
    tint(WHITE);
    testmenu(kMenuX, static_cast<int16_t>(y1), kEntries);
    small_font(3, 2);

    run_menu({kEntries,
              [y1](int i, bool highlighted) {
                  read_message_file(kPageMessages);
                  draw_menu_entry(y1, i, message_line(i + 2).c_str(), highlighted);
              },
              [y1](int current) {
                  if (!run_entry(current)) return EntryRun::Stay;
                  if (state().finishedprogram) return EntryRun::Leave;
                  tint(LIGHTGRAY);
                  cleardevice();
                  redopage3();
                  testmenu(kMenuX, static_cast<int16_t>(y1), kEntries);
                  return EntryRun::Redrawn;
              },
              [](int current) {
                  // Help codes count from 1: entry 0 opens help 1 and entry 9 help 10. The close
                  // has to get the same code as the open.
                  const int8_t code = static_cast<int8_t>(current + 1);
                  clearmenuescapebox();
                  openhelp(code);
                  getescapekey();
                  closehelp(code);
                  menuescapebox();
              }},
             "scrintro(102)");
    if (state().finishedprogram) return;

    cleartestmenu(kMenuX, static_cast<int16_t>(y1), kEntries);
    clearmenuescapebox();
    clear_area({15, maxy - 35, 205, maxy - 15});
    page_pattern({15, maxy - 35, 205, maxy - 15}, GREEN);
    outlined_empty_bar({80, maxy - 17, 560, maxy - 3});
    read_message_file(kPageMessages);
    tint(LIGHTGRAY);
    centred_small_text(320, maxy - 11, message_line(1).c_str());
    tint(WHITE);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    small_font(3, 2);
    state().keyhit = static_cast<int8_t>(closing_prompt_key("the main page's closing prompt"));
}

void testmenu(int16_t x1, int16_t y1, int16_t nentries) {
    setfillstyle(EMPTY_FILL, BLACK);
    quarvel::tint(RED);
    rectangle(0, 0, getmaxx(), getmaxy());
    quarvel::tint(WHITE);
    quarvel::draw_menu_panel(x1, y1, nentries, quarvel::kMenuLabels);
    menuescapebox();
}

void cleartestmenu(int16_t x1, int16_t y1, int16_t nentries) {
    quarvel::page_fill(GREEN);
    {
        const int bottom = quarvel::entry_pitch() * nentries;
        // The bar below is in the panel's own coordinates. For x1 20, y1 130 and ten entries 30
        // apart, the panel is {15, 125, 205, 430} and the bar runs to (190, 305), its far corner.
        quarvel::ScopedViewport panel({x1 - 5, y1 - 5, 205, y1 + bottom});
        clearviewport();
        bar(0, 0, 210 - x1, bottom + 5);
    }
    quarvel::full_screen_viewport();
    setfillstyle(EMPTY_FILL, BLACK);
}

void redopage3() {
    quarvel::page_fill(GREEN);
    bar3d(0, 0, getmaxx(), getmaxy(), 0, 0);
    // After a test the title comes from message file 9, where the first drawing of the page takes
    // it from file 24.
    quarvel::title(quarvel::kTitleMessages);
}

void menuescapebox() {
    const int maxy = getmaxy();
    quarvel::draw_key_legend(maxy - 17, maxy - 3, maxy - 11, quarvel::kLegendMessages);
}

void clearmenuescapebox() {
    const int maxy = getmaxy();
    // A test or window may have left a smaller viewport, and the strip is given in whole-screen
    // coordinates.
    quarvel::full_screen_viewport();
    quarvel::page_pattern({5, maxy - 17, 634, maxy - 3}, GREEN);
    quarvel::full_screen_viewport();
}

void openfiletoosmallfortestwindow(int16_t code) {
    const Rect& area = kTooSmallArea.get();
    // Saved before anything is drawn over it. firstimage holds the area until
    // closefiletoosmallfortestwindow puts it back, so the two calls belong in pairs, with no other
    // use of firstimage between them.
    save_area(state().firstimage, area, "Not enough memory for filetoosmall storage\n");
    clear_area(area);
    tint(LIGHTGREEN);
    double_frame(area);
    read_message_file(kTooSmallMessages);
    tint(LIGHTCYAN);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    small_font(3, 2);
    // Code 5 takes row 0 and code 7 row 2; a code outside 5 to 7 falls back to row 2, which keeps
    // the index within the table.
    const int(&lines)[3] = kTooSmallLines[code >= 5 && code <= 7 ? code - 5 : 2];
    const int x = area.middle_x();
    draw_message_lines(
        {{lines[0], x, area.top + 30}, {lines[1], x, area.top + 45}, {lines[2], x, area.top + 60}});
    small_font(1, 1);
    draw_message_line(10, x, area.bottom - 12);
    small_font(3, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    tint(WHITE);
    getescapekey();
}

void closefiletoosmallfortestwindow(int16_t /*code*/) {
    const quarvel::Rect& area = quarvel::kTooSmallArea.get();
    quarvel::restore_area(state().firstimage, area.left, area.top);
}

}  // namespace quarvel

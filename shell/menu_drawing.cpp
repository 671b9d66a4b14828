/*
 * Draws the pieces of a menu page and reads its closing key. draw_menu_panel lays out the whole
 * panel, after which draw_menu_entry repaints single entries as the highlight moves; both place
 * entry i at y1 + entry_pitch() * i, so they must be given the same y1. Labels pass through the
 * shared buffer state().name, which cuts off what does not fit.
 */
#include "shell/menu_drawing.h"

#include <cstdio>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "shell/page_helpers.h"
#include "state/program_state.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

// Ten entries 30 pixels apart would run under the key legend of the
// 640x350 screen; there they are 27 apart.
constexpr ByLayout<int> kEntryPitch{30, 27};

void panel_fill() {
    if (state().prettycolors)
        setfillstyle(SOLID_FILL, GREEN);
    else
        setfillstyle(EMPTY_FILL, BLACK);
}

}  // namespace

// At 640x350 a ten-entry menu from y 60 ends at 60 + 27 * 10 = 330, just above the legend's top at
// 332; a pitch of 30 would reach 360.
int entry_pitch() {
    return kEntryPitch.get();
}

void draw_menu_panel(int x1, int y1, int nentries, int8_t labels) {
    panel_fill();
    bar3d(x1 - 5, y1 - 5, 205, y1 + entry_pitch() * nentries, 0, 0);
    read_message_file(labels);
    small_font(3, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    for (int i = 0; i < nentries; ++i) {
        const int top = y1 + entry_pitch() * i;
        panel_fill();
        bar3d(x1, top, x1 + 180, top + 25, 0, 0);
        std::snprintf(state().name, sizeof state().name, "%s", message_line(i).c_str());
        outtextxy(x1 + 10, top + 5, state().name);
    }
}

void draw_menu_entry(int y1, int i, const char* label, bool highlighted) {
    const int top = y1 + entry_pitch() * i;
    std::snprintf(state().name, sizeof state().name, "%s", label);
    // A plain entry gets the panel's own fill back, as the panel drew it.
    if (highlighted)
        setfillstyle(state().prettycolors ? INTERLEAVE_FILL : SOLID_FILL, MAGENTA);
    else
        panel_fill();
    // The columns are fixed, so an entry covers the panel's own box only when the panel was drawn
    // with x1 20.
    bar3d(20, top, 200, top + 25, 0, 0);
    setfillstyle(EMPTY_FILL, BLACK);
    outtextxy(30, top + 5, state().name);
    tint(WHITE);
}

void draw_key_legend(int top, int bottom, int text_y, int8_t legend) {
    const int maxx = getmaxx();
    outlined_empty_bar({5, top, 634, bottom});
    read_message_file(legend);
    tint(LIGHTGRAY);
    centred_small_text(maxx / 2, text_y, message_line(0).c_str());
    const char arrows[] = {24, ' ', 25, 0};
    // Placed from the bottom of the screen and not from `text_y`, so the arrows line up only with
    // a legend on the bottom line.
    centred_glyphs(100, getmaxy() - 8, arrows);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    tint(WHITE);
    small_font(3, 2);
}

// Other keys are ignored. Alt-X returns 0 and is told apart by finishedprogram; a small m counts
// as M because the key is read in upper case.
int closing_prompt_key(const char* wait_name) {
    KeyWait wait(wait_name);
    for (;;) {
        const Key k = read_upper_key();
        if (k == Key::AltX) {
            state().finishedprogram = 1;
            return 0;
        }
        if (k == Key::Esc || k == Key{'M'}) return first_code(k);
    }
}

}  // namespace quarvel

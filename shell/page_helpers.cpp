/*
 * Sets up the pages' fills, text and waiting through the current drawing state, with colours that
 * depend on prettycolors. Fill and text settings stay in force after a helper returns, except that
 * centred_glyphs brings the text style back. band_until is the one that takes keys, and it reports
 * them through keyhit and finishedprogram in state().
 */
#include "shell/page_helpers.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "state/program_state.h"
#include "ui/keys.h"

namespace quarvel {

void page_background() {
    if (state().prettycolors) setbkcolor(BLUE);
}

void page_fill(int colour) {
    setfillstyle(XHATCH_FILL, state().prettycolors ? colour : DARKGRAY);
}

void page_pattern(const Rect& area, int colour) {
    page_fill(colour);
    bar(area.left, area.top, area.right, area.bottom);
    setfillstyle(EMPTY_FILL, BLACK);
}

void outlined_empty_bar(const Rect& area) {
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(area.left, area.top, area.right, area.bottom, 0, 0);
}

void centred_small_text(int x, int y, const char* text) {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    small_font(1, 1);
    outtextxy(x, y, text);
}

void centred_glyphs(int x, int y, const char* glyphs) {
    ScopedTextStyle style;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(x, y, glyphs);
}

void band_until(const Rect& area, std::initializer_list<int> accepted, const char* wait_name) {
    KeyWait wait(wait_name);
    int8_t row = 0;
    {
        // This inner scope ends before full_screen_viewport, so the full screen has the last word
        // whatever viewport was set on entry.
        ScopedViewport band(area);
        for (;;) {
            if (!random_band_poll(row)) continue;
            const Key k = read_key();
            const int code = first_code(k);
            state().keyhit = static_cast<int8_t>(code);
            if (k == Key::AltX) {
                state().finishedprogram = 1;
                break;
            }
            // A code of 0 never matches, even if the list should hold a 0.
            if (code != 0 && std::find(accepted.begin(), accepted.end(), code) != accepted.end())
                break;
        }
    }
    full_screen_viewport();
}

}  // namespace quarvel

/*
 * Draws the pieces the windows have in common directly through the shared graphics state, so apart
 * from the arrows each helper leaves its colour, fill or text settings in force for the caller's
 * next drawing.
 */
#include "archive/window_parts.h"

#include <cstdio>

#include "ui/messages.h"
#include "ui/test_dialogs.h"

namespace quarvel {

void open_window(const Rect& frame, int c) {
    tint(c);
    setfillstyle(EMPTY_FILL, c);
    // The empty fill erases what lay there; a frame starting at x = 240 clears from 238, so
    // painting the window over must include that margin.
    bar3d(frame.left - 2, frame.top - 2, frame.right + 2, frame.bottom + 2, 0, 0);
    rectangle(frame.left, frame.top, frame.right, frame.bottom);
}

void instruction_box(const Rect& box, int line, int y, int text) {
    tint(LIGHTGRAY);
    rectangle(box.left, box.top, box.right, box.bottom);
    tint(text);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    setusercharsize(1, 1, 1, 1);
    draw_message_line(line, box.middle_x(), y);
    setusercharsize(3, 2, 3, 2);
}

void arrow_glyphs(int x, int y) {
    ScopedTextStyle style;
    char glyphs[4];
    std::snprintf(glyphs, sizeof glyphs, "%c %c", 24, 25);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(x, y, glyphs);
}

void centred_text() {
    small_font(3, 2);
    settextjustify(CENTER_TEXT, TOP_TEXT);
}

void plain_text() {
    small_font(3, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

}  // namespace quarvel

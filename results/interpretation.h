// The interpretation of a finished test: a window over the result menu that
// explains the outcome in the sentences of the test's message file, with the
// probability, the sample size and the hand or block size written into the
// gaps left for them, and closing sentences chosen by the probability band.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/window.h"

namespace quarvel {

// The window of TestId `currenttest` until Esc (other keys are ignored); the
// screen under it, the viewport, text style and colour come back as they were.
void interpretation(int16_t currenttest);

// Saves the screen under the window in firstimage, frames it, writes the
// sentences (interwords) and the closing prompt, and leaves the text area as
// the viewport with left/top-aligned text.
void openinterwindow(int16_t currenttest);
void closeinterwindow(int16_t currenttest);

// Writes the sentences and numbers into the open window's text area.
void interwords(int16_t currenttest);

// What interwords writes, in the order it writes it: message lines (file and
// line number) and numbers (file -1), with their anchors in the text area of
// the current layout. A centred text is centred on x; the others start at x.
struct InterpretationText {
    int8_t file;
    int8_t line;
    std::string text;
    int x, y;
    bool centred;
};
// Reads the message files as interwords does; the buffer is left holding the
// last one read.
std::vector<InterpretationText> interpretation_texts(int16_t currenttest);

// The window's rectangle in the current layout, and the text area inside it.
Rect interpretation_window(int16_t currenttest);
Rect interpretation_text_area(int16_t currenttest);

// The user size of the window's text in the current layout (mx / dx).
struct TextSize {
    int mx, dx;
};
TextSize interpretation_text_size();

}  // namespace quarvel

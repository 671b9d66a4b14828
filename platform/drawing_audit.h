// What is drawn partly outside what clips it: the tours' check that every text
// stands whole inside its window or field (the viewport with clipping on, else
// the screen), and that no drawing reaches past the screen's edges.
#pragma once

#include <string>
#include <vector>

namespace quarvel {

struct CutText {
    std::string text;
    int x = 0, y = 0;  // where it was drawn, in the viewport
    int viewport_left = 0, viewport_top = 0, viewport_right = 0, viewport_bottom = 0;
    int outside = 0;  // its pixels that were not drawn
};

// The pixels of lines, bars and shapes that fell past the screen's edges.
struct OffScreen {
    long pixels = 0;
    int first_x = 0, first_y = 0;  // where the first such shape or pixel was, full-screen
};

// Starts recording, with nothing recorded, or stops it (what was recorded is kept).
void audit_drawing(bool on);
// What was recorded since recording started.
const std::vector<CutText>& cut_texts();
const OffScreen& off_screen();

// Records the text when recording and any of its pixels fell outside.
void note_text(const char* text, int x, int y, int outside);
// Records `pixels` of a shape at (x, y) (its top left) past the screen's edges.
void note_off_screen(int x, int y, long pixels);

}  // namespace quarvel

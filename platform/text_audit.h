// Texts drawn partly outside what clips them (the viewport with clipping on,
// else the screen): the tours' check that every text stands whole inside its
// window or field and on the screen.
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

// Starts recording, with nothing recorded, or stops it (what was recorded is kept).
void audit_text(bool on);
// What was recorded since recording started.
const std::vector<CutText>& cut_texts();

// Records the text when recording and any of its pixels fell outside.
void note_text(const char* text, int x, int y, int outside);

}  // namespace quarvel

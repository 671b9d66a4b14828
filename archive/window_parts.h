// The drawing steps the archive's windows share: a frame inside an outlined
// empty bar, an instruction box with its line, the arrow glyphs of a chooser
// and the two text settings of their lines.
#pragma once

#include "platform/graphics.h"
#include "ui/window.h"

namespace quarvel {

// `frame` outlined in colour `c` inside an empty 3-D bar 2 pixels outside it,
// which clears the window's area.
void open_window(const Rect& frame, int c);
// `box` outlined in grey with message line `line` (size 1) centred in it at
// y in colour `text`; centred, top-aligned text in the small font at 3/2
// afterwards.
void instruction_box(const Rect& box, int line, int y, int text = LIGHTGRAY);
// The up and down arrows in the 8x8 font at (x, y), the text style kept.
void arrow_glyphs(int x, int y);
// Centred, top-aligned text in the small font at 3/2.
void centred_text();
// Left and top alignment, the small font at 3/2.
void plain_text();

}  // namespace quarvel

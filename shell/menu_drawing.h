// What the main menu and the result menu share: the panel of entries, the
// highlighted and plain entry, the key legend on the bottom line and the
// closing prompt's key.
#pragma once

#include <cstdint>

namespace quarvel {

// The distance of one entry's top from the next: 30 pixels (27 at 640x350).
int entry_pitch();

// The panel (x1 - 5, y1 - 5)-(205, y1 + pitch n) in solid green (empty fill in
// monochrome) and its entries, each labelled with line i of `labels`.
void draw_menu_panel(int x1, int y1, int nentries, int8_t labels);

// Entry i at (20, y1 + pitch i): highlighted with the interleaved magenta fill,
// or plain with the panel's fill, labelled with `label` (at most 24 letters,
// copied into name).
void draw_menu_entry(int y1, int i, const char* label, bool highlighted);

// The key legend: line 0 of `legend` centred in the outlined bar `top` ...
// `bottom` of the bottom line, with the arrow glyphs at x = 100.
void draw_key_legend(int top, int bottom, int text_y, int8_t legend);

// Reads keys, upper-cased, until Esc or M, or Alt-X (finishedprogram set);
// the key that ended the wait.
int closing_prompt_key(const char* wait_name);

}  // namespace quarvel

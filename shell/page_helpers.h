// What the three pages and their menus repeat: the page pattern, outlined
// bars, centred lines and the random-bit band that runs while a page waits.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "ui/window.h"

namespace quarvel {

// The pages' background colour, blue (black stays in monochrome).
void page_background();
// The pages' cross-hatch in `colour` (dark grey in monochrome) as fill style.
void page_fill(int colour);
// Fills `area` with the page pattern in `colour` and leaves the empty fill.
void page_pattern(const Rect& area, int colour);
// An outlined bar with the empty fill.
void outlined_empty_bar(const Rect& area);
// Text at (x, y), centred both ways, in the small font at size 1.
void centred_small_text(int x, int y, const char* text);
// A glyph string of the 8x8 font centred at (x, y); the text style comes back.
void centred_glyphs(int x, int y, const char* glyphs);

// Runs the random-bit band in `area` until one of the `accepted` key codes or
// Alt-X (which sets finishedprogram) is read; the key read goes to keyhit.
// The full-screen viewport is set again on return.
void band_until(const Rect& area, std::initializer_list<int> accepted, const char* wait_name);

}  // namespace quarvel

// The main page: its title, the ten-entry menu from which every test and
// function starts, the key legend, the size checks of the tests that need a
// minimum of data, and the closing prompt.
#pragma once

#include <cstdint>

namespace quarvel {

// The menu panel with every entry and the key legend; cleartestmenu paints
// the panel area over with the page pattern.
void testmenu(int16_t x1, int16_t y1, int16_t nentries);
void cleartestmenu(int16_t x1, int16_t y1, int16_t nentries);

// The whole page background and its title, after a test or function.
void redopage3();

// The key legend on the bottom line, and the page pattern over it.
void menuescapebox();
void clearmenuescapebox();

// The window that tells the data file is too small for entry `code` (5, 6 or
// 7), waiting for Esc; the close puts the area under it back.
void openfiletoosmallfortestwindow(int16_t code);
void closefiletoosmallfortestwindow(int16_t code);

// scrintro(102): the main page until its closing prompt ends with Esc or M
// (keyhit) or Alt-X (finishedprogram).
void run_main_page();

}  // namespace quarvel

// The assessment's two-entry menu (counts at levels, Fisher's check), its
// key legend and the chooser of the fast track's ticked tests.
#pragma once

#include <cstdint>

namespace quarvel {

// The menu and its views until Esc (returntomenu) or Alt-X (finishedprogram).
// fflag 1: the fast track, whose entries ask which ticked test to show.
void chooseanswer(int8_t fflag);

// The panel of nentries entries at (x1, y1), the frame of the screen and the
// key legend.
void menuanswer(int16_t x1, int16_t y1, int16_t nentries);
// Paints the bottom line over.
void clear_bottom_message();

// Asks which ticked test of the fast track to show; its TestId. Esc and Alt-X
// set returntomenu and finishedprogram.
int16_t makeachoicewindow();

}  // namespace quarvel

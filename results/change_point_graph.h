// The Change Point test's graphical result: the stream as a bar with the
// change marked on it, and the change's significance probability on a scale
// with bands at 0.05 and 0.01.
#pragma once

#include <cstdint>

namespace quarvel {

// Draws the picture with the data bar's top left at (x1, y1), `length` pixels
// wide, from str2 (bits tested), str4 (position of the change) and str7 (the
// probability), with the texts of message file 26. Expects the resting text
// state (left/top, small font at 3/2) and leaves it, with colour 7 and the
// empty fill. Draws only: the picture stays until the screen is redrawn.
void chgptresults(int16_t x1, int16_t y1, int16_t length);

}  // namespace quarvel

// The Sequence Complexity test's graphical result: a scale with the threshold
// value at one sixth and the expected complexity in the middle, and the
// observed complexity marked on it.
#pragma once

#include <cstdint>

namespace quarvel {

// Draws the picture with the scale's top left at (x1, y1), `length` pixels
// wide, from str3 (the complexity), str4 (the threshold) and avglc (the
// expected complexity), with the texts of message file 26. Expects the
// resting text state and leaves colour 7 and the empty fill. Draws only.
void sqcxresults(int16_t x1, int16_t y1, int16_t length);

}  // namespace quarvel

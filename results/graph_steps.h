// Drawing steps the change point and complexity graphs share: labels centred
// on a point and bars outlined in the drawing colour.
#pragma once

namespace quarvel {

// The column where `text` starts to stand centred on x: 9 pixels for each
// character of the half of its length.
int centred_start(int x, const char* text);
// Draws `text` centred on x, as centred_start places it, at row y.
void centred_label(int x, int y, const char* text);

// A bar outlined in the drawing colour and filled solid in `fill`; kNoFill
// leaves its inside the background colour.
inline constexpr int kNoFill = -1;
void outlined_bar(int left, int top, int right, int bottom, int fill);

}  // namespace quarvel

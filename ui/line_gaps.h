// Numbers written into the gaps that message lines leave for them.
#pragma once

#include <string>

namespace quarvel {

// The centre column of gap `gap` (counted from 0) of `text` drawn from
// column `left` in the current font: a run of two or more blanks, the line's
// first and last included. -1 when the line has fewer gaps.
int gap_centre(const std::string& text, int left, int gap);

// Draws `number` centred in gap `gap` of `line` drawn left-aligned from
// (left, y), top-aligned; the text justification comes back as it was.
void draw_in_gap(const std::string& line, int left, int y, int gap, const char* number);

}  // namespace quarvel

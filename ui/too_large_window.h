// The windows that refuse an amount of data: larger than the data file (`flag`
// 0 in the data-size dialog, 1 (100 pixels lower) in the fast track), or too
// small for the Poker test's hand size. Slot
// thirdimage; the caller waits between the open and the close.
#pragma once

#include <cstdint>

namespace quarvel {

void opentoolargeNwindow(int8_t flag);
void closetoolargeNwindow(int8_t flag);

// In the same place in the data-size dialog: the Poker test's bits give
// fewer than 5 expected hands of each value; `least` bits would do, and
// `more` tells whether the file holds enough bits for some hand size.
void opentoofewhandswindow(int64_t least, bool more);
void closetoofewhandswindow();

}  // namespace quarvel

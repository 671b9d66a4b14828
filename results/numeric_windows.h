// The numeric results windows: the last run's numbers beside their labels
// from datarslt.hlp, with either the data window (the run's time and bits) or
// the reference window (the reference run's numbers for comparison).
#pragma once

#include <cstdint>

namespace quarvel {

// Shows the numbers of test `currenttest` (a TestId) with the data window
// (`includedatawindow` 1) or the reference window (0) until Esc, and gives
// back the screen as it was.
void results(int16_t currenttest, int8_t includedatawindow);

// The results window in firstimage: frame, labels and bottom line. Leaves its
// text area as the viewport, left/top-aligned text at user size 3/2.
void openresultswindow(int16_t currenttest, int8_t includedatawindow);
void closeresultswindow(int16_t currenttest, int8_t includedatawindow);

// The data window in secondimage: elapsed time, bits tested and, for the
// Poker test, the hand size. Leaves the whole screen as the viewport.
void opendatawindow(int16_t currenttest);
void closedatawindow();

// The reference window in secondimage: the reference run's numbers, or why
// there are none. Leaves the whole screen as the viewport. Closing it clears
// destest.
void openDESresults(int16_t currenttest);
void closeDESresults();

}  // namespace quarvel

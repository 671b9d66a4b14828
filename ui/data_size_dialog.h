// The data-size dialog of an interactive run: the number of bits to test
// (tests 0-6; the Poker test also its hand size m), or the Universal test's
// block length, offering only the lengths the data file is long enough for.
// It explains the test from length.hlp and sets N, n, m, blocksize and
// numberbuffer; Alt-X sets finishedprogram, Esc is not taken.
#pragma once

#include <cstdint>
#include <vector>

namespace quarvel {

void getdatasize(int16_t current);

// The windows of the dialog: the explanation (slot firstimage), the number
// field (secondimage; with `flag` 1, a retry, the area saved first is kept)
// and the Universal test's two block-length windows (fourthimage, fifthimage).
void openlengthwindow(int16_t current);
void closelengthwindow();
void opengetnumberwindow(int8_t flag, int16_t current);
void closegetnumberwindow();
void openunimessagewindow();
void closeunimessagewindow();

}  // namespace quarvel

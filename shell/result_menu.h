// The result menu of a test that has run interactively: the graphical and
// numerical results, the interpretation, the comparison with the reference
// run on des.dat, saving, and for the Linear Complexity test the jump
// screens; its closing prompt offers the menu again (M) or the main page.
#pragma once

#include <cstdint>

namespace quarvel {

// The result menu of TestId `currenttest` until its closing prompt ends with
// Esc, or finishedprogram or returntomenu is set.
void choose(int16_t currenttest);

// The menu panel with its entries and key legend.
void menu(int16_t x1, int16_t y1, int16_t nentries, int16_t currenttest);

// The key legend of the result menu, and the pattern over it.
void menuescape();
void clearmenuescape();

// The Linear Complexity test's jump screens: the number of jumps, then on
// Space the jump sizes (or the window saying they were not investigated);
// with 9 jumps or fewer the window that says why there are no screens, with
// the probability of the number of jumps. Both arguments are unused.
void results70(int16_t currenttest, int8_t includedatawindow);

// The Linear Complexity test's screen and its result menu drawn again.
void repeatscreen1();

// The reference run of TestId `currenttest` on des.dat.
void DEStest(int16_t currenttest);

// The most bits for which the reference comparison makes a reference run.
constexpr int32_t kMostReferenceBits = 1000000;

}  // namespace quarvel

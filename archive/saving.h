// Saving the result of the test that has just run under a cipher name: the
// result menu's save entry.
#pragma once

#include <cstdint>

namespace quarvel {

// Saves the result of test `currenttest` (a TestId, 0-7): the user chooses a
// cipher or names a new one, is asked before the same data file and size are
// saved twice, and sees that the result was saved, or that it was not. Esc
// (returntomenu) and Alt-X (finishedprogram) in the windows save nothing.
void saveresults(int16_t currenttest);

}  // namespace quarvel

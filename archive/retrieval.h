// The past-results retrieval: the user picks a cipher, a test and the size
// (bits, and for Poker and Universal the hand size or block length) of saved
// results, whose probabilities (Sequence Complexity: complexities) are then
// judged together by the repeated-tests assessment. The windows draw over
// the main page and the past-results screen; what they read from the
// archive is in archive/retrieval_reading.h.
#pragma once

#include <cstdint>

namespace quarvel {

// The cipher window over the main page: the chooser of saved ciphers, then
// the confirmation of the one chosen. 0 when nothing is saved yet or Esc was
// pressed at the confirmation (the page is as it was); 1 otherwise, with
// returntomenu or finishedprogram set when the choice was abandoned. The main
// page's key legend is cleared and drawn through set_menu_legend's hooks.
int8_t openselectciphernamewindow();
// 1 when cphnames.rst lists a cipher; else 0 after the nothing-saved window.
int8_t checkifanytestresultssaved();
// The nothing-saved window (slot firstimage) until Esc or Alt-X (which sets
// finishedprogram), and its closing.
void opennotestresultsexistwindow();
void closenotestresultsexistwindow();

// The retrieval after the cipher window up to the assessment: the
// past-results screen, the test and size windows and the reading. True when
// the results of the chosen test and size are in rs (sc for Sequence
// Complexity), false when Esc or Alt-X left a window.
bool select_past_results();

// The test window with the chooser of the eight tests; its frame and title
// are drawn on the first visit of a retrieval only (repeat0).
void openselecttestwindow();
// The bit-size window: the list is built from the archive (unless repeat1 is
// set); a missing file or one without a valid record shows the no-results
// window instead. With one size it is taken without a chooser.
// current_bitsize goes to bits[current_testname_selection].
void openselectbitsizewindow();
// The same for the hand sizes or block lengths of the records of
// current_bitsize bits.
void openselecthandorblocksizewindow();
// The notice that the cipher has no results of the chosen test (slot
// firstimage) until Esc or Alt-X, and its closing.
void opennoresultsforthistestwindow();
void closenoresultsforthistestwindow();

}  // namespace quarvel

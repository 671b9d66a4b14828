// The repeated-tests assessment on screen: its two-entry menu, the counts and
// proportions below 5 %, 1 % and 0.1 % with their comments, and the check of
// the probabilities' spread by Fisher's combination with its verdict.
#pragma once

#include <cstdint>

namespace quarvel {

// The assessment of TestId i's collected results until Esc or Alt-X, which
// set returntomenu or finishedprogram.
// N, the number of results judged, is the current array's size.
// fflag 1, the fast track: the ticked tests' arrays (fr, bn, cp, pk, rn, lc,
//   un, sc) hold one entry per file whose run of that test completed, in the
//   order of the file list (a file that could not be read has none); bits[],
//   m, blocksize and smallestfilesize are the table's; the user picks which
//   ticked test is shown.
// fflag 0, the past-results retrieval: rs holds the retrieved probabilities,
//   in file order, and bits[i], current_handorblocksize and
//   pastresultsfilename say what they are. For the Sequence Complexity
//   test (i = 5) sc holds the retrieved complexities instead, shown against
//   the threshold and the expected complexity of bits[5] bits.
void dorepeatedtestsassessment(int8_t i, int8_t fflag);

}  // namespace quarvel

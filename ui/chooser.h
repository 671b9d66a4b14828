// The list chooser: one item of a short list at a time in a one-line field,
// stepped through with the arrow keys; a leaving key commits the item shown.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quarvel {

// Slot capacities and lengths of the lists, terminator included.
constexpr int MAX_TESTNAMES = 8;
constexpr int LENGTH_TESTNAME = 26;
constexpr int LENGTH_CIPHERNAME = 26;
constexpr int LENGTH_BITSIZE = 11;
constexpr int LENGTH_HANDORBLOCKSIZE = 7;

// Offers list `code` with the item text at (x1, y1) and returns the index of
// the item committed (code 10: its TestId). The lists: 0 test names, 1 bit
// sizes of saved results, 2 cipher names, 3 cipher names and "new cipher",
// 4 poker hand sizes, 5 universal block sizes, 6 hand or block sizes of saved
// results, 10 the tests of a fast-track run. Enter commits; Esc, Alt-X and F10
// commit with returntomenu, finishedprogram or F10 set; lists 4 and 5 also end
// with Left or Right, setting left or right.
int16_t makeachoice(int8_t code, int16_t x1, int16_t y1);

// The names of a cipher-name list, one per line in the order of the lines (a
// cipher's index is its line's): the first blank-delimited word of each line,
// at most LENGTH_CIPHERNAME - 1 characters, a last line without a line end
// included; a line longer than the read limit counts once.
std::vector<std::string> read_cipher_names(std::FILE* file);

}  // namespace quarvel

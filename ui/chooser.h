// The list chooser: one item of a short list at a time in a one-line field,
// stepped through with the arrow keys; a leaving key commits the item shown.
#pragma once

#include <cstdint>

#include "ui/cipher_names.h"

namespace quarvel {

// Slot capacities and lengths of the lists, terminator included.
constexpr int MAX_TESTNAMES = 8;
constexpr int LENGTH_TESTNAME = 26;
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

// The drawing helpers of the choosers (this one and the data-file page's).
// The item field of `letters` letters at (x1, y1): a solid cyan bar; the fill
// is left solid blue.
void draw_chooser_field(int x1, int y1, int letters);

// The glyphs the end marker shows on the first and the last item, and how it
// sets its colours (setcolor, or tint where monochrome keeps the colour).
struct ChooserMarks {
    char first, last;
    void (*colour)(int);
};

// The marker left of the field for item `index` of 0 ... last_item: a brown
// box with a diamond when the list has one item, light red with marks.first
// on the first, light magenta with marks.last on the last, plain blue between.
// Leaves the small font, the solid blue fill and yellow.
void draw_chooser_marker(int x1, int y1, int index, int last_item, const ChooserMarks& marks);

// The item after a step of -1, 0 or 1 from `index`: a step past either end
// stays and sounds the end's tone (225 Hz at the first item, 220 at the last).
int step_item(int index, int step, int last_item);

}  // namespace quarvel

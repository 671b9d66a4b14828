// What the fast track's sources share: its message files and limits, where
// it draws (640x480 and 640x350 side by side), the framing of its windows and
// the size of a listed file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"
#include "ui/layout.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel::fast_track {

// Message files of the fast track.
constexpr int8_t kTooSmallMessages = 43;
constexpr int8_t kTableMessages = 45;
constexpr int8_t kHelpMessages = 46;
constexpr int8_t kNoteMessages = 47;
// A name listed twice, nothing ticked (lines 0-3), and the note, line 4, in a
// row's result cell when the memory could not hold the fewest bits the test takes.
constexpr int8_t kRefusalMessages = 48;
constexpr int kMemoryNoteLine = 4;
// Line of message file 47 in a row's result cell when its file could not give
// the data.
constexpr int kDataMissingLine = 15;

// At most this many further files join the current data file.
constexpr int kMostFurtherFiles = 100;
constexpr int kNameLetters = 33;
// A data file of the list holds at least this many bytes.
constexpr int32_t kSmallestFile = 12;

struct TableLayout {
    Rect window;        // the test table
    int heading_dy[3];  // its heading lines 12, 13, 14 below the top
    int first_row;      // y of row 0
    int pitch;          // rows apart
    int value_top;      // a row's value cells: from y + value_top ...
    int value_bottom;   // ... to y + value_bottom
    int number_dy;      // the bit-size field below the row's y
    Rect columns;       // the status and result columns
};

// clang-format off
constexpr ByLayout<TableLayout> kTable{
    {{30, 100, 609, 430}, {10, 3, 17}, 150, 30, -6, 24, 6, {350, 140, 600, 380}},
    {{30, 78, 609, 328}, {9, 1, 14}, 111, 23, -3, 18, 3, {350, 108, 600, 290}},
};
// clang-format on

inline int row_y(int r) {
    const TableLayout& t = kTable.get();
    return t.first_row + t.pitch * r;
}

// Row r's cell between x `left` and `right`.
inline Rect row_cell(int left, int right, int r) {
    const TableLayout& t = kTable.get();
    return {left, row_y(r) + t.value_top, right, row_y(r) + t.value_bottom};
}

// The bit-size column: where a row's size is written, and the cell cleared
// before it is written again.
constexpr int kBitsX = 180, kBitsLeft = 174, kBitsRight = 297;
// Row r's bit size, `text`, in its cell.
void draw_bits(int r, const std::string& text);

// The window of the file list; its lines lie at the same heights below its
// top in both layouts.
constexpr ByLayout<Rect> kFileList{{60, 160, 579, 390}, {60, 80, 579, 310}};
// The band that names the file being tested.
constexpr Rect kTestingBand{10, 45, 629, 75};

// Key-help boxes 0-5; box 0 lies on the bottom line, below the table's frame.
constexpr int kHelpBoxes = 6;
struct HelpBoxes {
    Rect box[kHelpBoxes];
};
// clang-format off
constexpr ByLayout<HelpBoxes> kHelpBoxArea{
    {{{140, 460, 499, 476}, {100, 411, 539, 427}, {160, 393, 479, 409},
      {160, 368, 479, 384}, {160, 345, 479, 361}, {120, 368, 519, 384}}},
    {{{140, 332, 499, 347}, {100, 310, 539, 326}, {160, 292, 479, 308},
      {160, 288, 479, 304}, {160, 265, 479, 281}, {120, 288, 519, 304}}},
};
// clang-format on

// Clears `area` and frames it in light cyan with an empty 3-D bar 2 pixels
// outside, as the file list and the table are framed.
inline void framed_area(const Rect& area) {
    full_screen_viewport();
    clear_area(area);
    tint(LIGHTCYAN);
    rectangle(area.left, area.top, area.right, area.bottom);
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(area.left - 2, area.top - 2, area.right + 2, area.bottom + 2, 0, 0);
    small_font(3, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

// The size of the file named by inputfilename, or -1 when it does not open.
int32_t size_of_named_file();

}  // namespace quarvel::fast_track

// The test table of the fast track: which tests run, on how many bits, with
// which Poker hand size and Universal block length.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/run_parameters.h"
#include "engine/test_table.h"
#include "fast_track/fast_track.h"
#include "fast_track/fast_track_common.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "state/program_state.h"
#include "ui/chooser.h"
#include "ui/data_size_dialog.h"
#include "ui/entry_fields.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/too_large_window.h"
#include "ui/window.h"

namespace quarvel {

namespace {

using namespace fast_track;

constexpr int kPoker = static_cast<int>(TestId::Poker);
constexpr int kUniversal = static_cast<int>(TestId::Universal);
constexpr int kRuns = static_cast<int>(TestId::Runs);
// Rows 0-6 have a bit size; the complexity tests' default is capped.
constexpr int kBitRows = 7;
constexpr int32_t kComplexityDefault = 1000;
// The most bits a 32-bit count holds, in whole bytes.
constexpr int64_t kMostBits = std::numeric_limits<int32_t>::max() / 8 * 8;
// The too-large window stays this many polls unless a key is waiting.
constexpr int kTooLargePolls = 8000;

constexpr int kTickX = 40, kNameX = 60, kChoiceX = 300;
// The cell cleared before a list choice is drawn again.
constexpr int kChoiceLeft = 285, kChoiceRight = 420;

// Smallest file size in bits. The product is taken in 64 bits because 8 times a size of
// 268,435,456 bytes or more no longer fits in 32; a size of 300,000,000 bytes gives 2,400,000,000
// bits and is cut to 2,147,483,640. The result therefore fits an int32_t wherever it is narrowed.
int64_t whole_smallest_file() {
    return std::min<int64_t>(8 * int64_t{state().smallestfilesize}, kMostBits);
}

// Which column of a row has the cursor. Rows differ: Bits exists for the first kBitRows rows,
// Choice for kPoker and kUniversal alone, so next_position must not lead to a column its row
// lacks.
enum class Cell { Tick, Bits, Choice };
enum class Move { Up, Down, Left, Right, Next, Done, Leave };

struct Position {
    int row;
    Cell cell;
};

constexpr uint8_t kNothingTickedLine = 2;  // of the table's key-help box

// Looks at the whole table, rows left out included. This works because Table::draw unticks the
// rows beyond maxstep_.
bool any_ticked() {
    for (int i = 0; i < kTestCount; ++i)
        if (state().yesno[i]) return true;
    return false;
}

// What ended a cell, from the flags of its key.
Move move_of_flags() {
    // Leaving is tested first, so it wins over an F10 or arrow flag set at the same time. With no
    // flag set, as after a plain answer, the cursor simply goes on.
    if (state().finishedprogram || state().returntomenu) return Move::Leave;
    if (state().F10) return Move::Done;
    if (state().up) return Move::Up;
    if (state().down) return Move::Down;
    if (state().left) return Move::Left;
    if (state().right) return Move::Right;
    return Move::Next;
}

// The cell a move leads to; rows wrap within 0 ... maxstep.
Position next_position(Position at, Move move, int maxstep) {
    // Steps past either end come out at the other: with maxstep 6, row -1 becomes 6 and row 7
    // becomes 0.
    const auto wrap = [maxstep](int r) { return r < 0 ? maxstep : r > maxstep ? 0 : r; };
    const int r = at.row;
    switch (at.cell) {
        case Cell::Tick:
            switch (move) {
                case Move::Up:
                    return {wrap(r - 1), Cell::Tick};
                case Move::Right:
                    return {r, r == kUniversal ? Cell::Choice : Cell::Bits};
                case Move::Left:
                    // Left goes back to the end of the row above, which is its bit size, or the
                    // hand size when coming from kRuns. From row 0 it goes to the tick of the last
                    // row.
                    if (r == 0) return {maxstep, Cell::Tick};
                    if (r == kRuns) return {kPoker, Cell::Choice};
                    return {r - 1, Cell::Bits};
                default:
                    return {wrap(r + 1), Cell::Tick};
            }
        case Cell::Bits: {
            // Row 7 has no bit size.
            const int last = std::min(maxstep, kBitRows - 1);
            switch (move) {
                case Move::Up:
                    return {r == 0 ? last : r - 1, Cell::Bits};
                case Move::Down:
                    return {r >= last ? 0 : r + 1, Cell::Bits};
                case Move::Left:
                    return {r, Cell::Tick};
                // Right and a finished entry both go on in reading order: the Poker row still has
                // its hand size to ask, other rows lead to the next tick.
                default:
                    return r == kPoker ? Position{kPoker, Cell::Choice}
                                       : Position{wrap(r + 1), Cell::Tick};
            }
        }
        case Cell::Choice:
            // Up and Down have no column to follow here, so every move but Left goes on to the
            // next row, or from Universal back to row 0.
            if (move == Move::Left) return {r, r == kPoker ? Cell::Bits : Cell::Tick};
            return {r == kPoker ? kPoker + 1 : 0, Cell::Tick};
    }
    return at;
}

// The letter stands 10 pixels right of x1, and Y is drawn twice, one pixel apart, to look bolder.
// Callers pass x1 with that offset already taken off.
void draw_tick(int x1, int y, bool ticked, int unticked_colour) {
    if (ticked) {
        tint(LIGHTRED);
        outtextxy(x1 + 10, y, "Y");
        outtextxy(x1 + 11, y, "Y");
    } else {
        tint(unticked_colour);
        outtextxy(x1 + 10, y, "N");
    }
}

void draw_choice(int r, int value) {
    const int y = row_y(r);
    clear_area(row_cell(kChoiceLeft, kChoiceRight, r));
    // The chooser's field reaches 5 pixels above the row.
    clear_area({kChoiceLeft, y - 5, kChoiceRight, y + 18});
    tint(LIGHTGREEN);
    outtextxy(kChoiceX, y, std::to_string(value).c_str());
}

// The too-large window, until a key is waiting or for its polls.
void show_too_large() {
    opentoolargeNwindow(1);
    wait_polls(kTooLargePolls);
    closetoolargeNwindow(1);
}

// The bits typed in numberbuffer as the table stores them: whole bytes, an
// empty or zero entry the whole smallest file, 1-7 a byte, at most the
// smallest file (the too-large window says so).
int32_t typed_bits() {
    // The order of these steps matters. Zero, which strtoll also gives for an empty entry, is
    // replaced first, and 1-7 are raised to 8 before the rounding down would make them 0. So 5
    // becomes 8, and 1003 becomes 1000.
    int64_t bits = std::strtoll(state().numberbuffer, nullptr, 10);
    const int64_t whole = whole_smallest_file();
    if (bits == 0) bits = whole;
    if (bits > 0 && bits < 8) bits = 8;
    bits = bits / 8 * 8;
    // Compared while still 64 bits wide, so an oversized entry is caught before the cast could
    // wrap it.
    if (bits > whole) {
        bits = whole;
        show_too_large();
    }
    return static_cast<int32_t>(bits);
}

class Table {
  public:
    Table() : window_(kTable.get().window) {}
    void draw();
    void walk();

  private:
    Move tick(int r);
    Move bits(int r);
    Move choice(int r);

    Rect window_;
    int maxstep_ = kUniversal;
    std::string bits_str_[kBitRows];
};

// Sets the defaults in the shared state as well as drawing them: bits, ticks, the two too-small
// flags and the block length. Earlier ticks and bit sizes are overwritten on each call.
void Table::draw() {
    framed_area(window_);
    helpmessage(1, 0);
    small_font(3, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    read_message_file(kTableMessages);
    tint(WHITE);
    draw_message_lines(
        {{12, 32, window_.top + 10}, {13, 444, window_.top + 3}, {14, 439, window_.top + 17}});

    const int32_t smallest = state().smallestfilesize;
    state().filetoosmallforuniversal = smallest < universal_minimum_bytes(kSmallestBlock);
    state().filetoosmallforcomplexities = smallest < kSmallestFile;
    // The complexity limit is tested first, so it decides when both flags are set and the table
    // ends at kRuns. If only the Universal limit applies, just the last row goes.
    maxstep_ = state().filetoosmallforcomplexities ? kRuns
               : state().filetoosmallforuniversal  ? kUniversal - 1
                                                   : kUniversal;
    const int32_t whole = static_cast<int32_t>(whole_smallest_file());
    for (int i = 0; i < kTestCount; ++i) {
        const bool complexity = i == static_cast<int>(TestId::SequenceComplexity) ||
                                i == static_cast<int>(TestId::LinearComplexity);
        // The cap is a default, not a limit: for a 10,000-byte file the complexity rows start at
        // 1000 bits and the others at 80,000, but typed_bits accepts up to 80,000 in any row.
        state().bits[i] = complexity ? std::min(whole, kComplexityDefault) : whole;
        // Rows that are not shown must be unticked here, since the user has no way to reach them.
        state().yesno[i] = i <= maxstep_;
    }
    for (int r = 0; r < kBitRows && r <= maxstep_; ++r) {
        bits_str_[r] = std::to_string(state().bits[r]);
        draw_bits(r, bits_str_[r]);
    }
    for (int r = 0; r <= maxstep_; ++r) {
        draw_tick(kTickX - 10, row_y(r), true, CYAN);
        tint(LIGHTGREEN);
        draw_message_line(r, kNameX, row_y(r));
    }
    // The selection counts from 0 and the smallest hand is 2, so selection 1 shows as 3.
    draw_choice(kPoker, state().current_poker_handsize_selection + 2);
    if (maxstep_ == kUniversal) {
        // A block length chosen for a larger file falls back to the largest
        // this one allows.
        const int last = static_cast<int>(allowed_block_lengths(smallest).size()) - 1;
        // With three allowed lengths last is 2, so a stored selection of 4 becomes 2 and the block
        // length 5. The inner max keeps the upper bound from falling below 0 when no length is
        // allowed, as std::clamp needs ordered bounds.
        state().current_universal_blocksize_sele = static_cast<int8_t>(
            std::clamp<int>(state().current_universal_blocksize_sele, 0, std::max(last, 0)));
        state().blocksize = static_cast<int16_t>(state().current_universal_blocksize_sele + 3);
        draw_choice(kUniversal, state().blocksize);
    }
}

// getyesno stores the tick itself, so its return value is not needed here; only the key flags
// decide where to go.
Move Table::tick(int r) {
    helpmessage(2, 0);
    getyesno(static_cast<int16_t>(window_.left), static_cast<int16_t>(window_.top),
             static_cast<int8_t>(r));
    return move_of_flags();
}

Move Table::bits(int r) {
    helpmessage(2, 1);
    // The field starts from the row's present text, and typed_bits later reads the result from
    // this same buffer.
    std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "%s", bits_str_[r].c_str());
    setcolor(WHITE);
    getnumber(kBitsX, static_cast<int16_t>(row_y(r) + kTable.get().number_dy),
              static_cast<int16_t>(r), 1);
    const Move move = move_of_flags();
    // Leaving drops the entry: bits and bits_str_ keep their earlier values, and no too-large
    // window comes up.
    if (move == Move::Leave) return move;
    state().bits[r] = typed_bits();
    // The text is rebuilt from the stored number, so the row shows the rounded or capped value and
    // not what was typed.
    bits_str_[r] = std::to_string(state().bits[r]);
    small_font(3, 2);
    draw_bits(r, bits_str_[r]);
    return move;
}

Move Table::choice(int r) {
    helpmessage(2, 2);
    helpmessage(1, 1);
    const int y = row_y(r);
    // The choice comes back counted from 0. Four hand sizes start at 2 and five block lengths at
    // 3, so k = 2 means a hand of 4 or a block length of 5.
    const int k = makeachoice(r == kPoker ? 4 : 5, kChoiceX, static_cast<int16_t>(y));
    const Move move = move_of_flags();
    if (move == Move::Leave) return move;
    small_font(3, 2);
    if (r == kPoker) {
        draw_choice(r, k + 2);
    } else {
        state().blocksize = static_cast<int16_t>(k + 3);
        draw_choice(r, state().blocksize);
    }
    return move;
}

// Runs one cell at a time until F10 with something ticked, or until the user leaves. Needs draw to
// have run, for maxstep_ and the bit texts.
void Table::walk() {
    Position at{0, Cell::Tick};
    for (;;) {
        // move_of_flags reads whatever is set, so a flag left from the previous cell would move
        // the cursor again. The two leaving flags are not cleared and keep ending the loop.
        state().up = state().down = state().left = state().right = state().F10 = 0;
        const Move move = at.cell == Cell::Tick   ? tick(at.row)
                          : at.cell == Cell::Bits ? bits(at.row)
                                                  : choice(at.row);
        if (move == Move::Leave) return;
        if (move == Move::Done && !any_ticked()) {
            // Nothing to run: said with a tone, and the table stays.
            beep(kRefusalTone);
            helpmessage(1, kNothingTickedLine);
            continue;
        }
        // Puts the key-help box back to its usual text after a choice cell or a refusal changed
        // it.
        helpmessage(1, 0);
        if (move == Move::Done) return;
        at = next_position(at, move, maxstep_);
    }
}

}  // namespace

void fast_track::draw_bits(int r, const std::string& text) {
    // Clearing first keeps digits of a longer number from showing beside a shorter one.
    clear_area(row_cell(kBitsLeft, kBitsRight, r));
    tint(LIGHTCYAN);
    outtextxy(kBitsX, row_y(r), text.c_str());
}

// The results stay in the shared state; the Table itself lasts only for this call. The viewport is
// reset however the walk ended.
void displaydata() {
    Table table;
    table.draw();
    table.walk();
    full_screen_viewport();
}

// Asks yes or no in one of two places: i = 8 is a question of its own at (x1, y1), while other
// values are table rows, with (x1, y1) the window's top left corner.
int8_t getyesno(int16_t x1, int16_t y1, int8_t i) {
    ScopedTextStyle style;
    small_font(3, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    const int colour = getcolor();
    // The field in solid cyan (outlined in monochrome), then the wait with
    // its magenta cursor.
    const auto field = [](int left, int top, int right, int bottom) {
        setfillstyle(EMPTY_FILL, BLACK);
        field_bar(left, top, right, bottom);
    };
    // Restores the caller's colour and an empty fill after the wait, so the magenta cursor
    // settings do not leak into later drawing.
    const auto wait = [colour](bool arrows, int x, int y) {
        setcolor(MAGENTA);
        setfillstyle(SOLID_FILL, MAGENTA);
        const int8_t answer =
            arrows ? getyesornoorenterorF10orarrowkey(x, y) : getyesornoorenterkeys(x, y);
        setcolor(colour);
        setfillstyle(EMPTY_FILL, BLACK);
        return answer;
    };
    if (i == 8) {
        helpmessage(3, 0);
        field(x1 - 6, y1 - 2, x1 + 12, y1 + 15);
        const int8_t answer = wait(false, x1 - 4, y1 + 4);
        clear_area({x1 - 6, y1 - 2, x1 + 12, y1 + 21});
        // Here everything but a yes counts as no, unlike the table rows below, which keep their
        // tick on other keys.
        state().yesno[8] = answer == 1;
        return answer;
    }
    const TableLayout& t = kTable.get();
    // When y1 is the window's top it cancels out, leaving first_row plus i pitches, so row 3 is
    // three pitches below row 0.
    const int y = y1 + (t.first_row - t.window.top) + t.pitch * i;
    field(x1 + 8, y, x1 + 20, y + 16);
    draw_tick(x1, y, state().yesno[i] != 0, DARKGRAY);
    const int8_t answer = wait(true, x1 + 10, y + 4);
    clear_area({x1 + 7, y, x1 + 22, y + 22});
    // Answers other than 1 and 2 leave the tick as it was, so moving through the column changes
    // nothing.
    if (answer == 1) state().yesno[i] = 1;
    if (answer == 2) state().yesno[i] = 0;
    draw_tick(x1, y, state().yesno[i] != 0, CYAN);
    return answer;
}

}  // namespace quarvel

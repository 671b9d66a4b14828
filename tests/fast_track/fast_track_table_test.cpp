// The test table: what it offers and ticks for the smallest file, its bit
// sizes and the moves between its cells.
#include <optional>
#include <string>

#include "fast_track/fast_track_common.h"
#include "tests/fast_track/fast_track_fixture.h"

namespace quarvel {

namespace {

std::vector<int> ticks() {
    return std::vector<int>(state().yesno, state().yesno + 8);
}
std::vector<int> bit_sizes() {
    return std::vector<int>(state().bits, state().bits + 8);
}

// Offered rows and default sizes by the smallest file; a later run with a
// larger file offers every test again.
TEST_F(FastTrackTest, TableOffersAndSizesTheTestsByTheSmallestFile) {
    const struct {
        int32_t smallest;
        std::vector<int> ticked, bits;
    } cases[] = {
        {500, {1, 1, 1, 1, 1, 1, 1, 0}, {4000, 4000, 4000, 4000, 4000, 1000, 1000, 4000}},
        {100, {1, 1, 1, 1, 1, 1, 1, 0}, {800, 800, 800, 800, 800, 800, 800, 800}},
        {2000, {1, 1, 1, 1, 1, 1, 1, 0}, {16000, 16000, 16000, 16000, 16000, 1000, 1000, 16000}},
        {10, {1, 1, 1, 1, 1, 0, 0, 0}, {80, 80, 80, 80, 80, 80, 80, 80}},
        {3030, {1, 1, 1, 1, 1, 1, 1, 1}, {24240, 24240, 24240, 24240, 24240, 1000, 1000, 24240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.smallest);
        state().smallestfilesize = c.smallest;
        EXPECT_EQ(play("<F10>", [] { displaydata(); }), -1);
        EXPECT_EQ(ticks(), c.ticked);
        EXPECT_EQ(bit_sizes(), c.bits);
        EXPECT_EQ(state().filetoosmallforuniversal, c.smallest < 3030);
        EXPECT_EQ(state().filetoosmallforcomplexities, c.smallest < 12);
        EXPECT_FALSE(state().returntomenu || state().finishedprogram);
    }
}

// The table's frame is whole in both layouts: the key bars below it keep
// off its bottom line, before the runs and while they go.
TEST_F(FastTrackTest, KeyBarsKeepOffTheTableFrame) {
    for (int vga : {1, 0}) {
        SCOPED_TRACE(vga ? "640x480" : "640x350");
        closegraph();
        open_screen(vga);
        state().prettycolors = 1;  // the frame is found by its colour
        state().smallestfilesize = 4000;
        const Rect frame = fast_track::kTable.get().window;
        const auto bottom_line = [&frame] {
            return not_colour(frame.left - 2, frame.bottom + 2, frame.right + 2, frame.bottom + 2,
                              LIGHTCYAN);
        };
        EXPECT_EQ(play("<F10>",
                       [] {
                           helpmessage(0, 0);
                           displaydata();
                       }),
                  -1);
        EXPECT_EQ(bottom_line(), 0);
        for (uint8_t code : {0, 1}) {
            helpmessage(0, code);
            EXPECT_EQ(bottom_line(), 0) << int{code};
        }
    }
}

// A typed bit size is stored in whole bytes, an empty or zero entry is the
// whole smallest file, 1-7 bits are one byte, and more than the smallest
// file holds is cut to it with the too-large window: the table's only
// window, seen here by a screen save that cannot be had.
TEST_F(FastTrackTest, BitSizeIsStoredInWholeBytesWithinTheSmallestFile) {
    const struct {
        const char* typed;
        int32_t stored;
        bool too_large;
    } cases[] = {{"1003", 1000, false}, {"99999", 80000, true}, {"79999", 79992, false},
                 {"", 80000, false},    {"0", 80000, false},    {"5", 8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        for (const bool saves : {true, false}) {
            state().smallestfilesize = 10000;
            quarvel::limit_slot_memory(saves ? std::nullopt : std::optional<std::size_t>(0));
            const int ended = play(
                "<RIGHT><BKSP><BKSP><BKSP><BKSP><BKSP>" + std::string(c.typed) + "<ENTER><F10>",
                [] { displaydata(); });
            quarvel::limit_slot_memory(std::nullopt);
            if (saves) {
                EXPECT_EQ(ended, -1);
                EXPECT_EQ(state().bits[0], c.stored);
                EXPECT_TRUE(state().thirdimage.empty());
            } else {
                EXPECT_EQ(ended, c.too_large ? 0 : -1);
                EXPECT_EQ(end_line_,
                          c.too_large ? "Not enough memory for toolargeN storage\n" : "");
            }
        }
    }
}

TEST_F(FastTrackTest, TableMovesBetweenCellsAsTheKeysSay) {
    const struct {
        int32_t smallest;
        const char* keys;
        std::vector<int> ticked;
        int32_t bits0, bits6;
    } cases[] = {
        // From row 0 Left goes round to the last row's tick.
        {4000, "<LEFT>N", {1, 1, 1, 1, 1, 1, 1, 0}, 32000, 1000},
        // Up from row 0's bit size is row 6's (row 7 has none); Enter there
        // goes on to row 7's tick.
        {4000, "<RIGHT><UP><BKSP><ENTER>N", {1, 1, 1, 1, 1, 1, 1, 0}, 32000, 96},
        // ... and Down from row 6 comes back to row 0.
        {4000, "<RIGHT><UP><DOWN><BKSP><ENTER>", {1, 1, 1, 1, 1, 1, 1, 1}, 3200, 1000},
        // Left from row 4's tick is the Poker hand size, Right from there
        // row 4's tick again.
        {4000, "<DOWN><DOWN><DOWN><DOWN><LEFT><RIGHT>N", {1, 1, 1, 1, 0, 1, 1, 1}, 32000, 1000},
        // Row 3's bit size leads to the hand size, the hand size to row 4.
        {4000, "<RIGHT><DOWN><DOWN><DOWN><RIGHT><ENTER>N", {1, 1, 1, 1, 0, 1, 1, 1}, 32000, 1000},
        // Row 7's tick and block length lead to each other; Enter on the
        // block length goes to row 0.
        {4000, "<UP><RIGHT><LEFT>N<UP><RIGHT><ENTER>N", {0, 1, 1, 1, 1, 1, 1, 0}, 32000, 1000},
        // Up and Down wrap within the offered rows; Y ticks again.
        {10, "<UP>N<UP><UP>N<DOWN>Y", {1, 1, 1, 0, 0, 0, 0, 0}, 80, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        state().smallestfilesize = c.smallest;
        EXPECT_EQ(play(std::string(c.keys) + "<F10>", [] { displaydata(); }), -1);
        EXPECT_EQ(ticks(), c.ticked);
        EXPECT_EQ(state().bits[0], c.bits0);
        EXPECT_EQ(state().bits[6], c.bits6);
        EXPECT_FALSE(state().returntomenu || state().finishedprogram);
    }
}

// The hand size starts where the last run left it (8 the first time); a
// block length chosen for a larger file falls back to one this file allows.
TEST_F(FastTrackTest, TableRemembersTheHandSizeAndKeepsTheBlockLengthPossible) {
    state().smallestfilesize = 100000;
    play(
        "<DOWN><DOWN><DOWN><RIGHT><RIGHT><UP><UP><ENTER>"
        "<DOWN><DOWN><DOWN><RIGHT><DOWN><DOWN><ENTER><F10>",
        [] { displaydata(); });
    EXPECT_EQ(state().current_poker_handsize_selection + 2, 6);
    EXPECT_EQ(state().blocksize, 5);
    state().smallestfilesize = 5000;
    play("<F10>", [] { displaydata(); });
    EXPECT_EQ(state().current_poker_handsize_selection + 2, 6);
    EXPECT_EQ(state().blocksize, 3);
}

// F10 with no test ticked is refused with a tone and a line, and the table
// goes on where it was.
TEST_F(FastTrackTest, F10WithNoTestTickedIsRefused) {
    state().smallestfilesize = 10;  // rows 0-4 offered and ticked
    clear_recorded_tones();
    EXPECT_EQ(play("NNNNN<F10>Y<F10>", [] { displaydata(); }), -1);
    EXPECT_EQ(recorded_tones().size(), 1u);
    EXPECT_EQ(ticks(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(state().returntomenu || state().finishedprogram);
}

TEST_F(FastTrackTest, EscAndAltXInAnyCellLeaveTheTable) {
    for (const auto& [keys, esc] : {std::pair<const char*, bool>{"<ESC>", true},
                                    {"<RIGHT><ESC>", true},
                                    {"<DOWN><DOWN><DOWN><RIGHT><RIGHT><ESC>", true},
                                    {"<RIGHT><ALT-X>", false}}) {
        SCOPED_TRACE(keys);
        state().returntomenu = state().finishedprogram = 0;
        state().smallestfilesize = 4000;
        play(keys, [] { displaydata(); });
        EXPECT_EQ(state().returntomenu, esc ? 1 : 0);
        EXPECT_EQ(state().finishedprogram, esc ? 0 : 1);
    }
}

}  // namespace

}  // namespace quarvel

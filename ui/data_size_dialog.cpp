#include "ui/data_size_dialog.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "engine/run_parameters.h"
#include "engine/test_operations.h"
#include "platform/graphics.h"
#include "platform/owned_file.h"
#include "state/program_state.h"
#include "ui/entry_fields.h"
#include "ui/help_files.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/too_large_window.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr int16_t kPoker = 3, kUniversal = 7;
enum : int8_t { kLengthFile = 3 };
enum : int8_t { kNumberMessages = 18, kSizeMessages = 19, kBlockMessages = 38 };

// The most bits a count of 32 bits holds, in whole bytes.
constexpr int64_t kMostBits = std::numeric_limits<int32_t>::max() / 8 * 8;

// Where the dialog draws, 640x480 and 640x350 side by side.
struct DialogLayout {
    Rect length;              // the explanation window
    int poker_bottom;         // ... its bottom for the Poker test
    int universal_bottom;     // ... and for the Universal test
    bool universal_from_top;  // the Universal lines start at the window's top
    Rect number;              // the number window
    int number_y;             // the bits field
    Rect hand_clear;          // cleared before the hand-size line: the whole note under the bits
    int hand_line_y;          // the hand-size line
    int hand_y;               // the hand-size field
    int hand_default_y;       // "8" for an empty hand size
    Rect hand_refused;        // cleared when the hand size is refused
    int hand_refused_y;       // "8" for a refused hand size
    Rect block_a, block_b;    // the two block-length windows
    int file_bits_y;          // the file's bits
    int offered_y;            // the lengths offered
    int ask_y;                // the prompt for the length
    int block_y;              // the block-length field
    int nearest_y;            // a refused length: the nearest one
    int nearest_note_y;       // ... and the note under it
};

// clang-format off
constexpr ByLayout<DialogLayout> kLayout{
    // length, bottoms, from top; number, y; hand: clear, line, y, default, refused, y;
    // block windows A and B; file bits, offered, ask, field, nearest, note
    {{10, 90, 450, 190}, 185, 190, false, {10, 195, 430, 260}, 210,
     {15, 231, 427, 241}, 226, 233, 228, {300, 226, 413, 242}, 226,
     {10, 195, 450, 295}, {10, 300, 450, 430}, 305, 325, 345, 350, 380, 400},
    {{10, 45, 450, 145}, 145, 115, true, {10, 155, 430, 220}, 170,
     {15, 191, 427, 201}, 186, 193, 188, {300, 186, 413, 202}, 186,
     {10, 120, 450, 220}, {10, 225, 450, 340}, 235, 255, 275, 280, 295, 315},
};
// clang-format on

// The number window's key line, on the bottom edge of the screen.
Rect key_line_area() {
    return {190, getmaxy() - 15, 450, getmaxy() - 2};
}

// Calls `close` at the end of the scope, on every path out of the dialog.
struct CloseAtEnd {
    void (*close)();
    ~CloseAtEnd() { close(); }
};

// Clears `area` and outlines it in colour 11 with a second outline inside.
void dialog_frame(const Rect& area) {
    quarvel::clear_area(area);
    tint(LIGHTCYAN);
    quarvel::double_frame(area);
}

void draw_text(int x, int y, const std::string& text) {
    outtextxy(x, y, text.c_str());
}

// The lines of length.hlp after the first line that begins with `marker`,
// at (10, first + 15 i) of the current viewport while 15 i + 20 <= room.
void draw_length_text(const std::string& marker, int first, int room) {
    std::vector<std::string> lines;
    {
        const quarvel::ClosingScope closing(state().infile);
        openfile(kLengthFile);
        lines = quarvel::read_help_block(state().infile, marker);
    }
    for (std::size_t i = 0; i < lines.size() && 15 * static_cast<int>(i) + 20 <= room; ++i)
        draw_text(10, first + 15 * static_cast<int>(i), lines[i]);
}

// The number in numberbuffer (empty: 0), at most 11 digits.
int64_t typed_number() {
    return std::strtoll(state().numberbuffer, nullptr, 10);
}

// Tests 0-6: the number of bits, asked for until the file holds them; the
// number window opens afresh with `flag` 0 and is drawn again with 1.
void ask_for_bits(int16_t current, int8_t first_flag) {
    for (int8_t flag = first_flag;; flag = 1) {
        opengetnumberwindow(flag, current);
        if (state().finishedprogram) return;
        int64_t bits = typed_number();
        if (bits == 0) bits = std::min<int64_t>(8 * int64_t{state().filesize}, kMostBits);
        if (bits > 0 && bits < 8) bits = 8;
        const int64_t bytes = bits / 8;
        if (bytes <= state().filesize && bits <= std::numeric_limits<int32_t>::max()) {
            state().N = static_cast<int32_t>(bytes);
            state().n = state().N * 8;
            return;
        }
        opentoolargeNwindow(0);
        getspacebarkey();
        closetoolargeNwindow(0);
    }
}

// Test 3: the hand size, 2 to 8; anything else becomes 8.
void ask_for_hand_size() {
    const DialogLayout& at = kLayout.get();
    // The whole file's bits take the place of the "0" or the empty text typed.
    if (typed_number() == 0) show_number_field(305, at.number_y, std::to_string(state().n).c_str());
    quarvel::read_message_file(kSizeMessages);
    quarvel::clear_area(at.hand_clear);
    tint(YELLOW);
    quarvel::draw_message_line(6, 20, at.hand_line_y);
    tint(WHITE);
    getnumber(305, at.hand_y, kPoker, 0);
    if (state().numberbuffer[0] == '\0') {
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "8");
        draw_text(305, at.hand_default_y, "8");
    }
    const int64_t m = typed_number();
    state().m = static_cast<int16_t>(m);
    if (m < 2 || m > 8) {
        state().m = 8;
        quarvel::clear_area(at.hand_refused);
        draw_text(305, at.hand_refused_y, "8");
    }
}

// The fewest bits whose hands of m bits give 5 expected of each of the 2^m
// values.
int64_t fewest_poker_bits(int m) {
    return int64_t{5} * m * (int64_t{1} << m);
}

// Test 3: the bits and the hand size, asked for again while the hands are
// too few for the test (fewer than 5 expected of each value); a file too
// short even for hands of 2 bits is refused and the test left.
void ask_for_bits_and_hands(int16_t current) {
    for (int8_t flag = 0;; flag = 1) {
        ask_for_bits(current, flag);
        if (state().finishedprogram) return;
        ask_for_hand_size();
        if (state().finishedprogram) return;
        const int64_t least = fewest_poker_bits(state().m);
        if (state().n >= least) return;
        const bool more = 8 * int64_t{state().filesize} >= fewest_poker_bits(2);
        opentoofewhandswindow(least, more);
        getspacebarkey();
        closetoofewhandswindow();
        if (!more) {
            state().returntomenu = 1;
            return;
        }
    }
}

// Test 7: the block length, one of those the file allows.
void ask_for_block_length() {
    const DialogLayout& at = kLayout.get();
    const std::vector<int> offered = allowed_block_lengths(state().filesize);
    if (offered.empty()) {
        // The file is too short for every length: the test refuses to run.
        state().blocksize = 0;
        return;
    }
    const int minimumblocksize = offered.front(), maximumblocksize = offered.back();
    std::string blockchoice;
    for (int L : offered) blockchoice += std::to_string(L) + " ";

    quarvel::full_screen_viewport();
    openunimessagewindow();
    const CloseAtEnd windows{closeunimessagewindow};
    quarvel::full_screen_viewport();
    tint(YELLOW);
    quarvel::read_message_file(kSizeMessages);
    quarvel::draw_message_line(0, 20, at.file_bits_y);
    draw_text(320, at.file_bits_y, std::to_string(8 * int64_t{state().filesize}));
    quarvel::draw_message_line(1, 20, at.offered_y);
    draw_text(220, at.offered_y, blockchoice);
    quarvel::draw_message_line(2, 20, at.ask_y);

    state().numberbuffer[0] = '\0';
    getnum(330, at.block_y, 2, kUniversal, 0);
    if (state().finishedprogram) return;
    int64_t L = typed_number();
    while (L < minimumblocksize || L > maximumblocksize) {
        // A help window opened from the field may have read another file.
        quarvel::read_message_file(kSizeMessages);
        const bool below = L < minimumblocksize;
        const int nearest = below ? minimumblocksize : maximumblocksize;
        quarvel::draw_message_line(below ? 3 : 5, 20, at.nearest_y);
        draw_text(210, at.nearest_y, std::to_string(nearest));
        setusercharsize(1, 1, 1, 1);
        quarvel::draw_message_line(4, 20, at.nearest_note_y);
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "%d", nearest);
        quarvel::small_font(3, 2);
        getnum(330, at.block_y, 2, kPoker, 1);
        if (state().finishedprogram) return;
        L = typed_number();
    }
    state().blocksize = static_cast<int16_t>(L);
}

}  // namespace

void getdatasize(int16_t current) {
    openlengthwindow(current);
    const CloseAtEnd length{closelengthwindow};
    tint(WHITE);
    if (current == kUniversal) {
        ask_for_block_length();
    } else {
        // Closed before the length window; a free slot restores nothing.
        const CloseAtEnd number{closegetnumberwindow};
        if (current == kPoker)
            ask_for_bits_and_hands(current);
        else
            ask_for_bits(current, 0);
    }
    tint(WHITE);
}

void openlengthwindow(int16_t current) {
    const DialogLayout& at = kLayout.get();
    Rect r = at.length;
    if (current == kPoker) r.bottom = at.poker_bottom;
    if (current == kUniversal) r.bottom = at.universal_bottom;
    quarvel::full_screen_viewport();
    tint(LIGHTCYAN);
    quarvel::open_framed_window(state().firstimage, r,
                                "Not enough memory for firstimage(length) storage\n");
    tint(LIGHTGRAY);
    setviewport(13, r.top + 3, 447, r.bottom - 3, 1);
    quarvel::small_font(3, 2);
    tint(YELLOW);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    const bool from_top = current == kUniversal && at.universal_from_top;
    draw_length_text(std::string{'#', static_cast<char>('0' + current)}, from_top ? 3 : 10,
                     r.height());
    settextjustify(LEFT_TEXT, TOP_TEXT);
    tint(LIGHTGRAY);
}

void closelengthwindow() {
    quarvel::restore_area(state().firstimage, kLayout.get().length.left, kLayout.get().length.top);
}

void opengetnumberwindow(int8_t flag, int16_t current) {
    const DialogLayout& at = kLayout.get();
    const Rect& r = at.number;
    quarvel::read_message_file(kNumberMessages);
    quarvel::full_screen_viewport();
    if (flag == 0)
        quarvel::save_area(state().secondimage, r, "Not enough memory for getnumber storage\n");
    dialog_frame(r);
    tint(YELLOW);
    {
        quarvel::ScopedViewport inside({13, r.top + 3, 427, r.bottom - 3});
        quarvel::small_font(3, 2);
        quarvel::draw_message_line(0, 5, 5);
        setusercharsize(1, 1, 1, 1);
        quarvel::draw_message_line(current == 5 || current == 6 ? 2 : 3, 5, 34);
    }
    quarvel::full_screen_viewport();
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    const int maxy = getmaxy();
    // The key line under the page's bottom edge comes back when the window closes.
    if (flag == 0)
        quarvel::save_area(state().eighthimage, key_line_area(),
                           "Not enough memory for getnumber storage\n");
    // The key line's box, in monochrome too: the line stands on the page's pattern.
    setfillstyle(EMPTY_FILL, BLACK);
    const Rect keys = key_line_area();
    bar3d(keys.left, keys.top, keys.right, keys.bottom, 0, 0);
    if (state().prettycolors == 1) setfillstyle(XHATCH_FILL, LIGHTMAGENTA);
    tint(LIGHTGRAY);
    quarvel::draw_message_line(1, getmaxx() / 2, maxy - 10);
    quarvel::small_font(3, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    getnumber(305, static_cast<int16_t>(at.number_y), current, 0);
}

void closegetnumberwindow() {
    const Rect keys = key_line_area();
    quarvel::restore_area(state().eighthimage, keys.left, keys.top);
    quarvel::restore_area(state().secondimage, kLayout.get().number.left, kLayout.get().number.top);
}

void openunimessagewindow() {
    const DialogLayout& at = kLayout.get();
    const Rect& a = at.block_a;
    quarvel::full_screen_viewport();
    tint(LIGHTCYAN);
    quarvel::open_framed_window(state().fourthimage, a,
                                "Not enough memory for fourthimage(length) storage\n");
    quarvel::open_framed_window(state().fifthimage, at.block_b,
                                "Not enough memory for fifthimage(length) storage\n");

    quarvel::read_message_file(kBlockMessages);
    quarvel::draw_message_line(0, 20, a.top + 10);
    setusercharsize(5, 4, 5, 4);
    for (int i = 1; i <= 3; ++i) quarvel::draw_message_line(i, 20, a.top + 15 + 15 * i);
    // Level with the last line of the column beside it, which it begins.
    quarvel::draw_message_line(4, 20, a.top + 75);
    quarvel::small_font(3, 2);
    tint(LIGHTGRAY);

    setviewport(13, a.top + 3, 447, a.bottom - 3, 1);
    tint(WHITE);
    draw_length_text("##", 10, 100);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    tint(LIGHTGRAY);
}

void closeunimessagewindow() {
    const DialogLayout& at = kLayout.get();
    quarvel::restore_area(state().fifthimage, at.block_b.left, at.block_b.top);
    quarvel::restore_area(state().fourthimage, at.block_a.left, at.block_a.top);
}

}  // namespace quarvel

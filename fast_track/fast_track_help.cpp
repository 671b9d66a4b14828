// The key-help lines of the fast track.
#include "fast_track/fast_track.h"
#include "fast_track/fast_track_common.h"
#include "platform/graphics.h"
#include "state/program_state.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

using namespace fast_track;

constexpr uint8_t kPaintOver = 99;
constexpr int kCodes = 4;

// A key-help line: its message file and line (file 0: none), and the arrow
// glyphs drawn left of the centre by `glyphs_dx`.
struct HelpLine {
    int8_t file;
    int line;
    const char* glyphs;
    int glyphs_dx;
};
constexpr char kAllArrows[] = {24, ' ', 25, ' ', 27, ' ', 26, 0};
constexpr char kLeftRight[] = {27, ' ', 26, 0};
constexpr char kUpDown[] = {24, ' ', 25, 0};

// clang-format off
constexpr HelpLine kLines[kHelpBoxes][kCodes] = {
    {{kHelpMessages, 0, nullptr, 0}, {kHelpMessages, 1, nullptr, 0}, {}, {}},
    {{kHelpMessages, 2, kAllArrows, 160}, {kHelpMessages, 2, kLeftRight, 150},
     {kRefusalMessages, 3, nullptr, 0}, {}},
    {{kHelpMessages, 3, nullptr, 0}, {kHelpMessages, 4, nullptr, 0},
     {kHelpMessages, 5, kUpDown, 125}, {kNoteMessages, 13, nullptr, 0}},
    {{kHelpMessages, 3, nullptr, 0}, {kNoteMessages, 13, nullptr, 0}, {}, {}},
    {{kNoteMessages, 13, nullptr, 0}, {}, {}, {}},
    {{kNoteMessages, 14, nullptr, 0}, {}, {}, {}},
};
// clang-format on

}  // namespace

void helpmessage(uint8_t inwindow, uint8_t code) {
    if (inwindow >= kHelpBoxes) return;
    const Rect& box = kHelpBoxArea.get().box[inwindow];
    full_screen_viewport();
    if (code == kPaintOver) {
        // Box 0 lies on the screen's pattern; the others inside a window.
        if (inwindow == 0)
            crosshatch(box.left, box.top, box.right, box.bottom);
        else
            clear_area(box);
        return;
    }
    if (code >= kCodes || kLines[inwindow][code].file == 0) return;
    const HelpLine& help = kLines[inwindow][code];
    const int8_t remembered = state().messagefilename;
    ScopedTextStyle style;
    const int colour = getcolor();
    setfillstyle(EMPTY_FILL, BLACK);
    setcolor(LIGHTGRAY);
    bar3d(box.left, box.top, box.right, box.bottom, 0, 0);
    read_message_file(help.file);
    const int x = getmaxx() / 2;
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    small_font(1, 1);
    draw_message_line(help.line, x, box.top + 8);
    if (help.glyphs) {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        outtextxy(x - help.glyphs_dx, box.top + 10, help.glyphs);
    }
    setcolor(colour);
    read_message_file(remembered);
}

}  // namespace quarvel

#include "ui/file_error_windows.h"

#include "platform/graphics.h"
#include "state/program_state.h"
#include "ui/messages.h"
#include "ui/window.h"

namespace {

using quarvel::Rect;

constexpr const char* kFailure = "Not enough memory for fileerrormessage storage\n";
constexpr Rect kFileErrorArea{100, 200, 540, 320};
constexpr Rect kOutfileErrorArea{78, 248, 522, 352};

// A line of the message file, centred at x in the window's viewport.
struct WindowLine {
    int line, y;
    bool small;  // size 1 in grey, else size 3/2 in the window's colour
};

void open_error_window(const Rect& area, const Rect& inside, int8_t file, int x,
                       std::initializer_list<WindowLine> lines, bool white_text) {
    quarvel::save_area(state.firstimage, area, kFailure);
    quarvel::clear_area(area);
    setcolor(YELLOW);
    quarvel::double_frame(area);
    if (white_text) setcolor(WHITE);
    const int colour = getcolor();
    setviewport(inside.left, inside.top, inside.right, inside.bottom, 1);
    quarvel::read_message_file(file);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    for (const WindowLine& l : lines) {
        setusercharsize(l.small ? 1 : 3, l.small ? 1 : 2, l.small ? 1 : 3, l.small ? 1 : 2);
        setcolor(l.small ? LIGHTGRAY : colour);
        quarvel::draw_message_line(l.line, x, l.y);
    }
    settextjustify(LEFT_TEXT, TOP_TEXT);
    quarvel::full_screen_viewport();
    setcolor(YELLOW);
    setusercharsize(3, 2, 3, 2);
}

}  // namespace

void openfileerrormessage() {
    open_error_window(kFileErrorArea, {101, 201, 539, 319}, 3, 220,
                      {{1, 25, false},
                       {3, 55, false},
                       {4, 80, false},
                       {0, 10, true},
                       {2, 40, true},
                       {5, 105, true}},
                      true);
}

void closefileerrormessage() {
    quarvel::restore_area(state.firstimage, kFileErrorArea.left, kFileErrorArea.top);
}

void openoutfileerrormessage() {
    open_error_window(kOutfileErrorArea, {81, 251, 519, 349}, 2, 222,
                      {{0, 30, false}, {1, 45, false}, {2, 90, true}}, state.prettycolors != 0);
}

void closeoutfileerrormessage() {
    quarvel::restore_area(state.firstimage, kOutfileErrorArea.left, kOutfileErrorArea.top);
}

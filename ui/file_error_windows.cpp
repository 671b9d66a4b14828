#include "ui/file_error_windows.h"

#include "platform/graphics.h"
#include "state/program_state.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr const char* kFailure = "Not enough memory for fileerrormessage storage\n";
constexpr Rect kFileErrorArea{100, 200, 540, 320};
// The report-file windows; the 640x350 screen ends above the larger layout's
// bottom, so there they stand 20 pixels higher.
constexpr ByLayout<Rect> kOutfileErrorArea{{78, 248, 522, 352}, {78, 228, 522, 332}};

Rect outfile_error_inside() {
    const Rect& r = kOutfileErrorArea.get();
    return {r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
}
// The refusal of a run: a title, the reason and the key to go on.
constexpr ByLayout<Rect> kRefusalArea{{60, 190, 579, 290}, {60, 120, 579, 220}};
constexpr int8_t kRunErrorTexts = 2;
constexpr int kRefusalTitle = 8, kGoOnLine = 5;

// Opens an error window with its frame in yellow and the message file's lines
// centred in `inside`: the large ones (size 3/2) in white, or in yellow when
// `white_text` is false, the small ones (size 1) in grey.
void open_error_window(const Rect& area, const Rect& inside, int8_t file,
                       std::initializer_list<quarvel::MessageAt> large,
                       std::initializer_list<quarvel::MessageAt> small, bool white_text) {
    setcolor(YELLOW);
    quarvel::open_framed_window(state().firstimage, area, kFailure);
    if (white_text) setcolor(WHITE);
    setviewport(inside.left, inside.top, inside.right, inside.bottom, 1);
    quarvel::read_message_file(file);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setusercharsize(3, 2, 3, 2);
    quarvel::draw_message_lines(large);
    setusercharsize(1, 1, 1, 1);
    setcolor(LIGHTGRAY);
    quarvel::draw_message_lines(small);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    quarvel::full_screen_viewport();
    setcolor(YELLOW);
    setusercharsize(3, 2, 3, 2);
}

}  // namespace

void openfileerrormessage() {
    open_error_window(kFileErrorArea, {101, 201, 539, 319}, 3,
                      {{1, 220, 25}, {3, 220, 55}, {4, 220, 80}},
                      {{0, 220, 10}, {2, 220, 40}, {5, 220, 105}}, true);
}

void closefileerrormessage() {
    quarvel::restore_area(state().firstimage, kFileErrorArea.left, kFileErrorArea.top);
}

void openoutfileerrormessage() {
    open_error_window(kOutfileErrorArea.get(), outfile_error_inside(), 2,
                      {{0, 222, 30}, {1, 222, 45}}, {{2, 222, 90}}, state().prettycolors != 0);
}

void openreportwriteerrormessage() {
    open_error_window(kOutfileErrorArea.get(), outfile_error_inside(), 2,
                      {{3, 222, 30}, {4, 222, 45}}, {{5, 222, 90}}, state().prettycolors != 0);
}

void openreportisdataerrormessage() {
    open_error_window(kOutfileErrorArea.get(), outfile_error_inside(), 2,
                      {{6, 222, 30}, {7, 222, 45}}, {{2, 222, 90}}, state().prettycolors != 0);
}

void closeoutfileerrormessage() {
    quarvel::restore_area(state().firstimage, kOutfileErrorArea.get().left,
                          kOutfileErrorArea.get().top);
}

void openrunrefusedmessage(const std::string& why) {
    const Rect& r = kRefusalArea.get();
    ScopedTextStyle style;
    const int colour = getcolor();
    // Yellow and grey in colour; all white in monochrome.
    const bool pretty = state().prettycolors != 0;
    setcolor(pretty ? YELLOW : WHITE);
    quarvel::open_framed_window(state().sixthimage, r,
                                "Not enough memory for sixthimage(cannotrun) storage\n");
    {
        ScopedViewport inside({r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
        quarvel::read_message_file(kRunErrorTexts);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        const int middle = r.width() / 2 - 3;
        quarvel::small_font(3, 2);
        quarvel::draw_message_line(kRefusalTitle, middle, 20);
        std::string reason = why;
        while (!reason.empty() && reason.back() == '\n') reason.pop_back();
        if (textwidth(reason.c_str()) > r.width() - 16) quarvel::small_font(1, 1);
        setcolor(WHITE);
        outtextxy(middle, 48, reason.c_str());
        quarvel::small_font(1, 1);
        setcolor(pretty ? LIGHTGRAY : WHITE);
        quarvel::draw_message_line(kGoOnLine, middle, 78);
    }
    quarvel::full_screen_viewport();
    setcolor(colour);
}

void closerunrefusedmessage() {
    const Rect& r = kRefusalArea.get();
    quarvel::restore_area(state().sixthimage, r.left, r.top);
}

}  // namespace quarvel

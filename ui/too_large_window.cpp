/*
 * Draws the framed boxes that refuse an amount of data and later puts back what they covered. Each
 * open function picks message lines and a place, and open_refusal saves the area, then draws in a
 * viewport of its own. The boxes share one slot, so one has to be closed before another opens.
 */
#include "ui/too_large_window.h"

#include <initializer_list>
#include <string>

#include "platform/graphics.h"
#include "state/program_state.h"
#include "ui/layout.h"
#include "ui/line_gaps.h"
#include "ui/messages.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr quarvel::ByLayout<quarvel::Rect> kArea{{100, 130, 540, 260}, {100, 70, 540, 200}};
constexpr int kFastTrackDrop = 100;
constexpr int8_t kMessages = 13;
constexpr int kFewHandsLines = 5;  // the too-few-hands window's lines

}  // namespace

namespace {

// The window at `r` with lines `first` and `first` + 1 of the messages and
// `closing` under them; `number`, when given, centred in the second line's gap.
void open_refusal(const Rect& r, int first, std::initializer_list<MessageAt> closing,
                  const char* number = nullptr) {
    quarvel::save_area(state().thirdimage, r, "Not enough memory for toolargeN storage\n");
    {
        quarvel::ScopedViewport inside(r);
        clearviewport();
        for (int i = 0; i < 4; ++i) rectangle(i, i, r.width() - i, r.height() - i);
        quarvel::read_message_file(kMessages);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        quarvel::small_font(3, 2);
        quarvel::draw_message_lines({{first, 220, 30}, {first + 1, 220, 50}});
        if (number) {
            const std::string line = message_line(first + 1);
            const int left = 220 - textwidth(line.c_str()) / 2;
            outtextxy(gap_centre(line, left, 0), 50, number);
        }
        quarvel::draw_message_lines(closing);
        settextjustify(LEFT_TEXT, TOP_TEXT);
    }
    quarvel::full_screen_viewport();
}

}  // namespace

void opentoolargeNwindow(int8_t flag) {
    const quarvel::Rect r = kArea.get().moved(0, flag ? kFastTrackDrop : 0);
    if (flag)
        open_refusal(r, 0, {{3, 220, 70}, {4, 220, 85}});
    else
        open_refusal(r, 0, {{2, 220, 90}});
}

void closetoolargeNwindow(int8_t flag) {
    const quarvel::Rect& r = kArea.get();
    // The flag has to be the one given on opening: a box opened with 1 but closed with 0 would
    // have its background put back 100 pixels too high.
    quarvel::restore_area(state().thirdimage, r.left, r.top + (flag ? kFastTrackDrop : 0));
}

void opentoofewhandswindow(int64_t least, bool more) {
    const std::string bits = std::to_string(least);
    const int closing = kFewHandsLines + (more ? 2 : 3);
    open_refusal(kArea.get(), kFewHandsLines, {{closing, 220, 90}}, bits.c_str());
}

void closetoofewhandswindow() {
    closetoolargeNwindow(0);
}

}  // namespace quarvel

#include "ui/too_large_window.h"

#include "platform/graphics.h"
#include "state/program_state.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr quarvel::ByLayout<quarvel::Rect> kArea{{100, 130, 540, 260}, {100, 70, 540, 200}};
constexpr int kFastTrackDrop = 100;
constexpr int8_t kMessages = 13;

}  // namespace

void opentoolargeNwindow(int8_t flag) {
    const quarvel::Rect r = kArea.get().moved(0, flag ? kFastTrackDrop : 0);
    quarvel::save_area(state().thirdimage, r, "Not enough memory for toolargeN storage\n");
    {
        quarvel::ScopedViewport inside(r);
        clearviewport();
        for (int i = 0; i < 4; ++i) rectangle(i, i, r.width() - i, r.height() - i);
        quarvel::read_message_file(kMessages);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        quarvel::small_font(3, 2);
        quarvel::draw_message_lines({{0, 220, 30}, {1, 220, 50}});
        if (flag)
            quarvel::draw_message_lines({{3, 220, 70}, {4, 220, 85}});
        else
            quarvel::draw_message_line(2, 220, 90);
        settextjustify(LEFT_TEXT, TOP_TEXT);
    }
    quarvel::full_screen_viewport();
}

void closetoolargeNwindow(int8_t flag) {
    const quarvel::Rect& r = kArea.get();
    quarvel::restore_area(state().thirdimage, r.left, r.top + (flag ? kFastTrackDrop : 0));
}

}  // namespace quarvel

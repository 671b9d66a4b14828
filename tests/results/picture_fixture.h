// The curve pictures' tests: a run of the engine in a scratch folder (see
// engine_fixture.h) on an open 640x480 surface, and probes of what the
// picture drew.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "state/program_state.h"
#include "tests/engine/engine_fixture.h"
#include "ui/window.h"

namespace quarvel {

class PictureTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        open(1, 1);
    }
    void TearDown() override {
        closegraph();
        EngineTest::TearDown();
    }

    // A fresh surface in the layout and colour mode, the resting text state
    // (small font at 3/2, left and top aligned) and colour 15.
    static void open(int vga, int pretty) {
        closegraph();
        state().vgascreen = static_cast<int8_t>(vga);
        state().prettycolors = static_cast<int8_t>(pretty);
        int driver = vga ? VGA : EGA, mode = vga ? VGAHI : EGAHI;
        initgraph(&driver, &mode, "");
        small_font(3, 2);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        setcolor(WHITE);
    }

    // True when some pixel of the rectangle has `colour`.
    static bool any_pixel(const Rect& area, int colour) {
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x)
                if (getpixel(x, y) == colour) return true;
        return false;
    }

    // True when the pixels of `colour` around (x, y) are exactly those that
    // `text` alone draws there in the small font at mx/dx, left and top
    // aligned. Draws over that area.
    static bool shows_text(int x, int y, const std::string& text, int colour, int mx = 3,
                           int dx = 2) {
        small_font(mx, dx);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        const Rect box{x - 1, y - 1, x + textwidth(text.c_str()) + 1,
                       y + textheight(text.c_str()) + 3};
        std::vector<bool> shown;
        for (int py = box.top; py <= box.bottom; ++py)
            for (int px = box.left; px <= box.right; ++px) {
                shown.push_back(getpixel(px, py) == colour);
                putpixel(px, py, colour == BLACK ? WHITE : BLACK);
            }
        setcolor(colour);
        outtextxy(x, y, text.c_str());
        std::size_t k = 0;
        bool drawn = false, same = true;
        for (int py = box.top; py <= box.bottom; ++py)
            for (int px = box.left; px <= box.right; ++px) {
                const bool expected = getpixel(px, py) == colour;
                drawn = drawn || expected;
                same = same && expected == shown[k++];
            }
        return drawn && same;
    }

    // The number that follows `label` in the report.
    std::string reported(const std::string& label) const {
        const std::string text = report();
        const std::size_t at = text.find(label);
        if (at == std::string::npos) return "";
        std::size_t from = text.find_first_not_of(" =", at + label.size());
        return text.substr(from, text.find('\n', from) - from);
    }
};

}  // namespace quarvel

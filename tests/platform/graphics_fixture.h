// A fresh 640x480 headless surface for each test, and pixel helpers in screen
// coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "platform/graphics.h"
#include "platform/surface.h"

namespace quarvel {

// The edges start inside out, so the first pixel found sets all four. With no pixel they keep
// these values and mean nothing; check empty() or count first.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
    bool empty() const { return count == 0; }
};

class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With DETECT the variable would choose the screen height, so a value from the caller's
        // environment must not reach the tests.
        unsetenv("QUARVEL_MODE");
        int driver = DETECT, mode = 0;
        initgraph(&driver, &mode, "");
    }
    void TearDown() override { closegraph(); }

    // Reads the surface directly, past any viewport, and checks no bounds: the point must be on
    // the screen and the surface open.
    static int at(int x, int y) {
        const SurfaceView v = surface_view();
        return v.pixels[y * v.width + x];
    }

    // Bounding box of the pixels that are not `background`.
    static Box drawn(int background = BLACK) {
        const SurfaceView v = surface_view();
        Box box;
        for (int y = 0; y < v.height; ++y) {
            for (int x = 0; x < v.width; ++x) {
                if (v.pixels[y * v.width + x] == background) continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
        }
        return box;
    }

    static std::tuple<int, int, int, int, int> viewport() {
        viewporttype v;
        getviewsettings(&v);
        return {v.left, v.top, v.right, v.bottom, v.clip};
    }

    // Font, direction, size, horizontal and vertical justification.
    static std::tuple<int, int, int, int, int> text_settings() {
        textsettingstype t;
        gettextsettings(&t);
        return {t.font, t.direction, t.charsize, t.horiz, t.vert};
    }

    // Both corners are included, so 10,10 to 20,15 covers 11 * 6 = 66 pixels. Left must not exceed
    // right, nor top exceed bottom, or the result is 0.
    static int count(int left, int top, int right, int bottom, int colour) {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += at(x, y) == colour;
        return n;
    }
};

}  // namespace quarvel

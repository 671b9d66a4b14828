/*
 * Checks that closing a window leaves the rest of the screen as it was when the window opened.
 * Saving an area stores a copy of the whole screen under the slot's address, and restoring it
 * looks that copy up, compares it with the screen and records any difference. The restore has to
 * be reported after the pixels are back and before anything else is drawn.
 */
#include "ui/window_audit.h"

#include <algorithm>
#include <cstdint>

#include "platform/surface.h"

namespace quarvel {

namespace {

struct OpenWindow {
    const ImageSlot* slot;
    Rect area;
    std::vector<uint8_t> screen;  // the whole screen when the area was saved
};

bool recording = false;
std::vector<OpenWindow> open_windows;  // in the order they opened
std::vector<UnrestoredWindow> recorded;

bool inside(const Rect& r, int x, int y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

void audit_windows(bool on) {
    recording = on;
    // Windows already open when recording starts are unknown here, so their closing is ignored.
    open_windows.clear();
    if (on) recorded.clear();
}

const std::vector<UnrestoredWindow>& unrestored_windows() {
    return recorded;
}

void note_area_saved(const ImageSlot& slot, const Rect& area) {
    if (!recording) return;
    const SurfaceView view = surface_view();
    // A slot holds one image, so saving into it again replaces its old entry and keeps the lookup
    // by slot unambiguous.
    std::erase_if(open_windows, [&](const OpenWindow& w) { return w.slot == &slot; });
    open_windows.push_back(
        {&slot, area, std::vector<uint8_t>(view.pixels, view.pixels + view.width * view.height)});
}

void note_area_restored(const ImageSlot& slot) {
    if (!recording) return;
    const auto it = std::find_if(open_windows.begin(), open_windows.end(),
                                 [&](const OpenWindow& w) { return w.slot == &slot; });
    if (it == open_windows.end()) return;
    const SurfaceView view = surface_view();
    if (it->screen.size() == static_cast<std::size_t>(view.width * view.height)) {
        // The bounds start reversed so that the first differing pixel sets all four sides: (10,
        // 20) gives {10, 20, 10, 20}.
        UnrestoredWindow found{it->area, {view.width, view.height, -1, -1}, 0};
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * view.width + x;
                if (view.pixels[at] == it->screen[at]) continue;
                // The other windows still open are their owners' to draw in.
                if (std::any_of(open_windows.begin(), open_windows.end(), [&](const OpenWindow& w) {
                        return &w != &*it && inside(w.area, x, y);
                    }))
                    continue;
                ++found.pixels;
                found.changed = {std::min(found.changed.left, x), std::min(found.changed.top, y),
                                 std::max(found.changed.right, x),
                                 std::max(found.changed.bottom, y)};
            }
        // A window closing before one opened after it: that one's screen
        // holds this one's area as it is now given back.
        for (auto later = it + 1; later != open_windows.end(); ++later)
            if (later->screen.size() == it->screen.size())
                for (int y = std::max(it->area.top, 0);
                     y <= std::min(it->area.bottom, view.height - 1); ++y)
                    for (int x = std::max(it->area.left, 0);
                         x <= std::min(it->area.right, view.width - 1); ++x)
                        if (!inside(later->area, x, y)) {
                            const std::size_t at = static_cast<std::size_t>(y) * view.width + x;
                            // If A opened before B and closes first, B's copy still shows A, and
                            // B's closing would be reported for it. Pixels inside B's area keep
                            // their old values, since those are what B's own restore puts back.
                            later->screen[at] = view.pixels[at];
                        }
        if (found.pixels) recorded.push_back(found);
    }
    // The erase comes last because the loops above still use `it` and the entries after it.
    open_windows.erase(it);
}

}  // namespace quarvel

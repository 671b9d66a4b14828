/*
 * Saves and restores screen areas, and sets viewports and text styles for the length of a scope. A
 * window's pixels go from the screen into its slot in save_area and back in restore_area, and both
 * steps are reported to the window audit. Saving, restoring and clearing leave the full-screen
 * viewport set, so callers need their own viewport afterwards.
 */
#include "ui/window.h"

#include <algorithm>
#include <new>

#include "platform/program_end.h"
#include "ui/window_audit.h"

namespace quarvel {

namespace {
std::optional<std::size_t> slot_memory_limit;
}  // namespace

void save_area(ImageSlot& slot, const Rect& area, const char* failure) {
    // getimage counts its coordinates from the viewport's corner, so a viewport left over from
    // earlier drawing would shift the saved area.
    full_screen_viewport();
    const std::size_t size = imagesize(area.left, area.top, area.right, area.bottom);
    if (slot_memory_limit && size > *slot_memory_limit) end_program(0, failure);
    try {
        slot.assign(size, 0);
    } catch (const std::bad_alloc&) {
        end_program(0, failure);
    }
    getimage(area.left, area.top, area.right, area.bottom, slot);
    note_area_saved(slot, area);
}

void restore_area(ImageSlot& slot, int left, int top) {
    if (slot.empty()) return;
    full_screen_viewport();
    putimage(left, top, slot, COPY_PUT);
    note_area_restored(slot);
    // Swapping with an empty slot gives the memory back, and the empty slot makes a second restore
    // do nothing.
    ImageSlot().swap(slot);
}

void limit_slot_memory(std::optional<std::size_t> bytes) {
    slot_memory_limit = bytes;
}

SavedWindow::SavedWindow(ImageSlot& slot, const Rect& area, const char* failure)
    : slot_(&slot), area_(area) {
    save_area(slot, area, failure);
}

void SavedWindow::close() {
    // The destructor calls this again after an explicit close; without the null pointer it could
    // put back a later window's image from a reused slot.
    if (!slot_) return;
    restore_area(*slot_, area_.left, area_.top);
    slot_ = nullptr;
}

ScopedViewport::ScopedViewport(const Rect& area, int clip) {
    getviewsettings(&saved_);
    // An area starting at x = -10 gets a viewport starting at 0, so coordinates inside then count
    // from the screen edge.
    const Rect visible = on_screen(area);
    setviewport(visible.left, visible.top, visible.right, visible.bottom, clip);
}

ScopedViewport::~ScopedViewport() {
    setviewport(saved_.left, saved_.top, saved_.right, saved_.bottom, saved_.clip);
}

ScopedTextStyle::ScopedTextStyle() {
    gettextsettings(&text_);
    quarvel::getusercharsize(&mx_, &dx_, &my_, &dy_);
}

ScopedTextStyle::~ScopedTextStyle() {
    setusercharsize(mx_, dx_, my_, dy_);
    settextstyle(text_.font, text_.direction, text_.charsize);
    settextjustify(text_.horiz, text_.vert);
}

Rect on_screen(const Rect& area) {
    return {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, getmaxx()),
            std::min(area.bottom, getmaxy())};
}

void full_screen_viewport() {
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
}

void clear_area(const Rect& area) {
    const Rect visible = on_screen(area);
    // An area wholly off the screen comes out of on_screen reversed: on a screen 640 wide, left
    // 700 stays 700 while right becomes 639.
    if (visible.left > visible.right || visible.top > visible.bottom) return full_screen_viewport();
    {
        ScopedViewport inside(area);
        clearviewport();
    }
    full_screen_viewport();
}

void double_frame(const Rect& area, int inset) {
    rectangle(area.left, area.top, area.right, area.bottom);
    rectangle(area.left + inset, area.top + inset, area.right - inset, area.bottom - inset);
}

void open_framed_window(ImageSlot& slot, const Rect& area, const char* failure) {
    save_area(slot, area, failure);
    clear_area(area);
    double_frame(area);
}

void small_font(int mx, int dx) {
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(mx, dx, mx, dx);
}

}  // namespace quarvel

// What every screen repeats: windows that save the screen area under them in a
// screen-save slot and put it back, scoped viewport and text-style settings,
// and the small drawing steps of window frames. Rectangles are inclusive, in
// full-screen pixels.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/graphics.h"
#include "state/program_state.h"

namespace quarvel {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    int middle_x() const { return left + (right - left) / 2; }
    Rect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const Rect&) const = default;
};

// Saves `area` into `slot`. When the memory cannot be had the program ends
// with `failure` (its "Not enough memory for ... storage\n" line), status 0.
void save_area(ImageSlot& slot, const Rect& area, const char* failure);
// Puts the area saved in `slot` back with its top left at (left, top) of the
// full screen and frees the slot; nothing when the slot is free.
void restore_area(ImageSlot& slot, int left, int top);

// Caps what one screen-save slot may take, to see a failed allocation (tests);
// nullopt lifts the cap.
void limit_slot_memory(std::optional<std::size_t> bytes);

// A window that owns its slot: it saves its area on construction and puts it
// back when it closes, or when it goes out of scope on any other path.
class SavedWindow {
  public:
    SavedWindow(ImageSlot& slot, const Rect& area, const char* failure);
    ~SavedWindow() { close(); }
    SavedWindow(const SavedWindow&) = delete;
    SavedWindow& operator=(const SavedWindow&) = delete;

    void close();
    const Rect& area() const { return area_; }

  private:
    ImageSlot* slot_;
    Rect area_;
};

// Sets the viewport to the part of `area` on the screen for the life of the
// object and puts the previous one back.
class ScopedViewport {
  public:
    explicit ScopedViewport(const Rect& area, int clip = 1);
    ~ScopedViewport();
    ScopedViewport(const ScopedViewport&) = delete;
    ScopedViewport& operator=(const ScopedViewport&) = delete;

  private:
    viewporttype saved_;
};

// Keeps the font, direction, size, user scale and justification in force at
// construction and puts them back at the end of the scope.
class ScopedTextStyle {
  public:
    ScopedTextStyle();
    ~ScopedTextStyle();
    ScopedTextStyle(const ScopedTextStyle&) = delete;
    ScopedTextStyle& operator=(const ScopedTextStyle&) = delete;

  private:
    textsettingstype text_;
    int mx_, dx_, my_, dy_;
};

// The part of `area` that lies on the screen.
Rect on_screen(const Rect& area);
void full_screen_viewport();
// Clears the part of `area` on the screen to the background colour (as a
// viewport; nothing when no part is on the screen) and sets the full-screen
// viewport again.
void clear_area(const Rect& area);
// The double frame of a window: `area` outlined in the current colour and a
// second outline `inset` pixels inside.
void double_frame(const Rect& area, int inset = 2);
// Opens a framed window: saves `area` into `slot` (see save_area), clears it
// and draws its double frame in the current colour.
void open_framed_window(ImageSlot& slot, const Rect& area, const char* failure);
// The small stroked font at user size mx/dx in both directions.
void small_font(int mx, int dx);

}  // namespace quarvel

// The in-memory 4-bit framebuffer that the graphics operations draw on, and
// the presenter that shows it (a window, or nothing when headless).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quarvel {

struct Rgb {
    uint8_t r, g, b;
};

// The standard 16-colour palette.
extern const Rgb kPalette[16];

// Read-only view of the surface: one palette index (0..15) per pixel, row-major.
struct SurfaceView {
    int width = 0;
    int height = 0;
    const uint8_t* pixels = nullptr;
};

SurfaceView surface_view();

// Drawing marks the surface dirty; a presenter clears the mark when it shows it.
bool surface_dirty();
void clear_surface_dirty();

// Writes the surface as an RGB PNG. False, with `error` set, when it cannot.
bool write_surface_png(const std::string& path, std::string* error);

// Shows the surface. initgraph opens the installed presenter and closegraph
// closes it; with none installed the surface is headless.
class Presenter {
  public:
    virtual ~Presenter() = default;
    // Opens the display for a surface of width x height; false with `error` set
    // when it cannot be opened.
    virtual bool open(int width, int height, std::string* error) = 0;
    virtual void close() = 0;
    // Shows the surface now.
    virtual void refresh(const SurfaceView& view) = 0;
    // Handles pending window events (keys go to the keyboard queue).
    virtual void pump_events() = 0;
    // Sleeps until a window event arrives or `ms` milliseconds have passed,
    // then handles the pending events.
    virtual void wait_events(int ms);
};

void install_presenter(std::unique_ptr<Presenter> presenter);
Presenter* current_presenter();

}  // namespace quarvel

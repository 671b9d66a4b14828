// The SDL2 window presenter: the surface scaled up with square-looking pixels
// (640x350 is stretched to 4:3), its keys fed to the keyboard queue, its
// speaker tones played through SDL audio.
#pragma once

#include <string>

namespace quarvel {

// How the program asks to be shown.
struct WindowSettings {
    bool headless = false;    // no window, whatever QUARVEL_VIDEO says
    int scale = 0;            // the window at this multiple of 640x480; 0: the largest that fits
    bool fullscreen = false;  // the whole display instead of a window
};

// Chooses the presenter from `settings` and QUARVEL_VIDEO and installs it,
// before initgraph: headless settings or "headless" install none; "sdl" or
// unset installs the SDL window. False with `error` set to one line when the
// value is unknown or no display is available (naming the headless run and
// quarvel-batch); the program prints it and ends non-zero.
bool install_presenter_from_environment(std::string* error, const WindowSettings& settings = {});

}  // namespace quarvel

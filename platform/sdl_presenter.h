// The SDL2 window presenter: the surface scaled up with square-looking pixels
// (640x350 is stretched to 4:3), its keys fed to the keyboard queue, its
// speaker tones played through SDL audio.
#pragma once

#include <string>

namespace quarvel {

// Chooses the presenter from QUARVEL_VIDEO and installs it, before initgraph:
// "headless" installs none; "sdl" or unset installs the SDL window. False with
// `error` set to one line when the value is unknown or no display is available
// (naming QUARVEL_VIDEO=headless); the program prints it and ends non-zero.
bool install_presenter_from_environment(std::string* error);

}  // namespace quarvel

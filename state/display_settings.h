// The layout and colours the program states start with: the build's defaults,
// QUARVEL_LAYOUT (640x480 or 640x350) and QUARVEL_MONO (1 for monochrome, 0
// for colour) over them, and what the program's options choose at start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quarvel {

struct DisplaySettings {
    int8_t vgascreen = 1;     // 1: 640x480 layout; 0: 640x350
    int8_t prettycolors = 1;  // 1: colour; 0: monochrome
    bool operator==(const DisplaySettings&) const = default;
};

// Reads a layout name ("640x480" or "640x350") into `vgascreen`; false for
// any other text.
bool parse_layout(std::string_view name, int8_t* vgascreen);

// Reads a monochrome switch ("1" monochrome, "0" colour) into `prettycolors`;
// false for any other text.
bool parse_mono(std::string_view value, int8_t* prettycolors);

// The build's defaults with the environment variables over them. False, with
// `error` set to one line naming the variable, when one holds another value.
bool display_settings_from_environment(DisplaySettings* settings, std::string* error);

// What every program state starts with. The first use takes the environment,
// or the build's defaults when a variable holds another value (the program
// checks the environment itself and says what is wrong).
DisplaySettings display_start();

// Makes `settings` the start of every program state made from now on (the
// states already made keep theirs).
void set_display_start(const DisplaySettings& settings);

}  // namespace quarvel

// The command line of quarvel: the window, the key script, the snapshots, and
// the layout and colours.
#pragma once

#include <optional>
#include <string>

#include "platform/sdl_presenter.h"
#include "state/display_settings.h"

namespace quarvel {

struct QuarvelOptions {
    WindowSettings window;
    std::string keys;         // key script to type; empty: QUARVEL_KEYS
    std::string snapshots;    // folder of a PNG at each key wait; empty: QUARVEL_SNAPSHOTS
    DisplaySettings display;  // QUARVEL_LAYOUT and QUARVEL_MONO, the options over them
};

// Parses argv. Returns the exit status to end with when the program must stop
// here (0 after --help or --version, 2 after an error, with the message
// printed), or nullopt to go on.
std::optional<int> parse_quarvel_options(int argc, char** argv, QuarvelOptions& options);

}  // namespace quarvel

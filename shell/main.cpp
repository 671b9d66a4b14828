// quarvel: the randomness test suite, full screen in a window, or headless
// under a key script with snapshots (QUARVEL_VIDEO, QUARVEL_KEYS,
// QUARVEL_SNAPSHOTS). --layout 640x480|640x350 and --mono (or QUARVEL_LAYOUT
// and QUARVEL_MONO) choose the layout and colours.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/key_script.h"
#include "platform/program_end.h"
#include "platform/sdl_presenter.h"
#include "shell/page_loop.h"
#include "state/display_settings.h"
#include "state/program_state.h"
#include "ui/run_screens.h"

using namespace quarvel;

namespace {

// The layout and colours from the environment and the options over them, made
// the program's start. False with `error` set for a value or option it cannot use.
bool choose_display(int argc, char** argv, std::string* error) {
    DisplaySettings chosen;
    if (!display_settings_from_environment(&chosen, error)) return false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--mono") {
            chosen.prettycolors = 0;
        } else if (arg == "--layout" || arg.starts_with("--layout=")) {
            const bool joined = arg != "--layout";
            if (!joined && i + 1 == argc) {
                *error = "--layout needs 640x480 or 640x350";
                return false;
            }
            const std::string_view name = joined ? arg.substr(9) : std::string_view(argv[++i]);
            if (!parse_layout(name, &chosen.vgascreen)) {
                *error = "--layout must be 640x480 or 640x350, not \"" + std::string(name) + "\"";
                return false;
            }
        } else {
            *error = "unknown option \"" + std::string(arg) +
                     "\" (options: --layout 640x480|640x350, --mono)";
            return false;
        }
    }
    set_display_start(chosen);
    state().vgascreen = chosen.vgascreen;
    state().prettycolors = chosen.prettycolors;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    if (!choose_display(argc, argv, &error)) {
        std::fprintf(stderr, "quarvel: %s\n", error.c_str());
        return 2;
    }
    if (!install_presenter_from_environment(&error)) {
        std::fprintf(stderr, "quarvel: %s\n", error.c_str());
        return 1;
    }
    if (!start_automation_from_environment(&error)) {
        std::fprintf(stderr, "quarvel: %s\n", error.c_str());
        return 1;
    }
    quarvel::install_run_screens();
    return quarvel::run_program([] {
        quarvel::run_page_loop();
        return 0;
    });
}

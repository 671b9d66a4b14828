// quarvel: the randomness test suite, full screen in a window, or headless
// under a key script with snapshots, in the layout and colours chosen (options,
// or QUARVEL_VIDEO, QUARVEL_KEYS, QUARVEL_SNAPSHOTS, QUARVEL_LAYOUT, QUARVEL_MONO).
#include <cstdio>
#include <string>

#include "platform/key_script.h"
#include "platform/program_end.h"
#include "platform/sdl_presenter.h"
#include "shell/page_loop.h"
#include "shell/quarvel_options.h"
#include "state/display_settings.h"
#include "state/program_state.h"
#include "ui/run_screens.h"

using namespace quarvel;

int main(int argc, char** argv) {
    QuarvelOptions options;
    if (auto status = parse_quarvel_options(argc, argv, options)) return *status;
    set_display_start(options.display);
    state().vgascreen = options.display.vgascreen;
    state().prettycolors = options.display.prettycolors;
    std::string error;
    if (!install_presenter_from_environment(&error, options.window)) {
        std::fprintf(stderr, "quarvel: %s\n", error.c_str());
        return 1;
    }
    if (!start_automation_from_environment(&error, options.keys, options.snapshots)) {
        std::fprintf(stderr, "quarvel: %s\n", error.c_str());
        return 1;
    }
    quarvel::install_run_screens();
    return quarvel::run_program([] {
        quarvel::run_page_loop();
        return 0;
    });
}

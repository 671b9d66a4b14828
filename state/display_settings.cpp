/*
 * Settles layout and colour in layers: build macros, the environment over them, then whatever
 * set_display_start stores over both.
 */
#include "state/display_settings.h"

#include <cstdlib>
#include <mutex>

#ifndef QUARVEL_VGASCREEN
#define QUARVEL_VGASCREEN 1
#endif
#ifndef QUARVEL_PRETTYCOLORS
#define QUARVEL_PRETTYCOLORS 1
#endif

namespace quarvel {

namespace {

// Both are constant-initialised, so display_start() works even when a global ProgramState in
// another file calls it before main.
std::once_flag environment_read;
DisplaySettings start;

DisplaySettings build_defaults() {
    return {QUARVEL_VGASCREEN, QUARVEL_PRETTYCOLORS};
}

}  // namespace

bool parse_layout(std::string_view name, int8_t* vgascreen) {
    if (name != "640x480" && name != "640x350") return false;
    *vgascreen = name == "640x480" ? 1 : 0;
    return true;
}

bool parse_mono(std::string_view value, int8_t* prettycolors) {
    if (value != "0" && value != "1") return false;
    *prettycolors = value == "0" ? 1 : 0;
    return true;
}

bool display_settings_from_environment(DisplaySettings* settings, std::string* error) {
    // Filled as a copy, so a bad variable leaves the caller's settings untouched; an empty
    // variable counts as unset.
    DisplaySettings read = build_defaults();
    const char* layout = std::getenv("QUARVEL_LAYOUT");
    if (layout && *layout && !parse_layout(layout, &read.vgascreen)) {
        *error = std::string("QUARVEL_LAYOUT must be 640x480 or 640x350, not \"") + layout + "\"";
        return false;
    }
    const char* mono = std::getenv("QUARVEL_MONO");
    if (mono && *mono && !parse_mono(mono, &read.prettycolors)) {
        *error =
            std::string("QUARVEL_MONO must be 1 (monochrome) or 0 (colour), not \"") + mono + "\"";
        return false;
    }
    *settings = read;
    return true;
}

DisplaySettings display_start() {
    std::call_once(environment_read, [] {
        std::string error;
        if (!display_settings_from_environment(&start, &error)) start = build_defaults();
    });
    return start;
}

void set_display_start(const DisplaySettings& settings) {
    // Uses up the once-only read first; otherwise a later display_start() would overwrite these
    // settings with the environment's.
    display_start();
    start = settings;
}

}  // namespace quarvel

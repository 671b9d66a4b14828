/*
 * Turns the command line and the display variables of the environment into QuarvelOptions. Options
 * are first registered with CLI11, each bound to a field or a local variable that parsing fills;
 * values and combinations are checked afterwards. A non-empty return value is the exit status to
 * end with.
 */
#include "shell/quarvel_options.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "build_version.h"

namespace quarvel {

namespace {

// The largest window, as a multiple of 640x480.
constexpr int kLargestScale = 8;

// Returning the status lets a caller report an error and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "quarvel: %s\n", message.c_str());
    return 2;
}

// Prints the help or version text that `request` asks for; its status.
int print_and_end(const CLI::App& app, const CLI::Error& request) {
    const int status = app.exit(request);
    // The text may still sit in the stream's buffer. Flushing makes a failed write, for example to
    // a full disk, visible in the stream's state, so that it ends with status 2 and not as a
    // success.
    std::cout.flush();
    if (!std::cout) return fail(std::string("standard output: ") + std::strerror(errno));
    return status;
}

}  // namespace

std::optional<int> parse_quarvel_options(int argc, char** argv, QuarvelOptions& options) {
    CLI::App app{
        "Quarvel: eight statistical randomness tests on data files, full screen and driven "
        "from the keyboard. The data files are chosen on its pages; the reports are appended "
        "to RESULT.DAT in the current folder."};
    app.name("quarvel");
    app.set_version_flag("--version", "quarvel " QUARVEL_VERSION_TEXT, "Show the version");
    app.add_option("--keys", options.keys,
                   "Type the keys of the script FILE at the program's waits; once they run "
                   "out, Alt-X ends the program (default: QUARVEL_KEYS)")
        ->type_name("FILE");
    app.add_option("--snapshots", options.snapshots,
                   "Write a numbered PNG of the screen into DIR at each wait for a key "
                   "(default: QUARVEL_SNAPSHOTS)")
        ->type_name("DIR");
    app.add_flag("--headless", options.window.headless,
                 "Show no window (as QUARVEL_VIDEO=headless); the keys come from the script");
    auto* scale = app.add_option("--scale", options.window.scale,
                                 "Open the window at N times 640x480, N from 1 to " +
                                     std::to_string(kLargestScale) +
                                     " (default: the largest that fits the display)")
                      ->type_name("N");
    app.add_flag("--fullscreen", options.window.fullscreen,
                 "Fill the whole display instead of a window");
    std::string error;
    // Read before parsing, so that options can overwrite the values. A value refused here ends the
    // program before --help or --version is looked at.
    if (!display_settings_from_environment(&options.display, &error)) return fail(error);
    // Kept as text until parsing is over, because options.display already holds the environment's
    // layout and must change only if the option is given.
    std::string layout;
    auto* layout_option = app.add_option("--layout", layout,
                                         "The screens' layout, 640x480 or 640x350 (default: "
                                         "QUARVEL_LAYOUT, else 640x480)")
                              ->type_name("WxH");
    bool mono = false;
    app.add_flag("--mono", mono,
                 "Draw in black, white and greys (default: QUARVEL_MONO=1, else colour)");
    app.footer(
        "Environment: QUARVEL_VIDEO=headless or sdl, QUARVEL_KEYS=FILE, QUARVEL_SNAPSHOTS=DIR, "
        "QUARVEL_LAYOUT=640x480 or 640x350 and QUARVEL_MONO=1 or 0 as the options above; an "
        "option given outranks its variable.");
    // Requests for help and version arrive as CLI::Success, which derives from CLI::ParseError. It
    // must be caught first, or --help would be reported as an error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return print_and_end(app, e);
    } catch (const CLI::ParseError& e) {
        return fail(std::string(e.what()) + " (see quarvel --help)");
    }
    // count() is 0 when the option is absent; the empty text must not reach parse_layout then.
    if (layout_option->count() && !parse_layout(layout, &options.display.vgascreen))
        return fail("--layout must be 640x480 or 640x350, not \"" + layout + "\"");
    // The flag can only switch colour off; without it the environment's choice stands.
    if (mono) options.display.prettycolors = 0;
    const WindowSettings& window = options.window;
    // Only a scale that was typed is checked, so the default passes whatever its value. --scale 9
    // is refused as outside 1-8.
    if (scale->count() && (window.scale < 1 || window.scale > kLargestScale))
        return fail("--scale: " + std::to_string(window.scale) + " is outside 1-" +
                    std::to_string(kLargestScale));
    // If both window options come with --headless, the message names --fullscreen.
    if (window.headless && (scale->count() || window.fullscreen))
        return fail(std::string(window.fullscreen ? "--fullscreen" : "--scale") +
                    " and --headless cannot go together: a headless run has no window");
    if (scale->count() && window.fullscreen)
        return fail("--scale and --fullscreen cannot go together");
    return std::nullopt;
}

}  // namespace quarvel

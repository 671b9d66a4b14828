// Opens the SDL window on the X display, types keys into it with xdotool and
// checks that they reach the keyboard queue as the program's codes, and that
// the window was refreshed. Exits 0 when all is well; every wait is bounded.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/keyboard.h"
#include "platform/sdl_presenter.h"
#include "platform/surface.h"

extern char** environ;

namespace quarvel {

namespace {

using Clock = std::chrono::steady_clock;

// Keys as xdotool names them, and the codes they must give.
const char* const kTyped[] = {"a",      "shift+a", "shift+1", "7",         "backslash",
                              "Return", "Escape",  "space",   "BackSpace", "alt+x",
                              "F1",     "F10",     "Up",      "Down",      "Left",
                              "Right",  "ctrl+c",  "F2",      "z"};
const std::vector<int> kExpected = {
    'a',       'A', '!',        '7', '\\',     key::Enter, key::Esc, key::Space, key::Backspace, 0,
    key::AltX, 0,   key::F1,    0,   key::F10, 0,          key::Up,  0,          key::Down,      0,
    key::Left, 0,   key::Right, 'z'};

// Runs xdotool: finds the window, gives it the focus and types the keys.
pid_t start_typing() {
    std::vector<std::string> args = {"xdotool",     "search", "--sync", "--name",  "^Quarvel$",
                                     "windowfocus", "--sync", "key",    "--delay", "40"};
    for (const char* typed : kTyped) args.push_back(typed);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return 0;
    return pid;
}

std::string codes_text(const std::vector<int>& codes) {
    std::string text;
    for (int code : codes) text += std::to_string(code) + " ";
    return text;
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main() {
    std::string error;
    if (!install_presenter_from_environment(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Presenter* window = current_presenter();
    if (!window) {
        std::fprintf(stderr, "QUARVEL_VIDEO chose no window\n");
        return 1;
    }
    resize_surface(640, 350, 1);
    if (!window->open(640, 350, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    mark_surface_dirty();

    const pid_t typist = start_typing();
    if (typist == 0) {
        std::fprintf(stderr, "cannot run xdotool\n");
        return 1;
    }
    // Reads codes until xdotool has typed everything and a little longer, so
    // that a stray extra code would be seen too.
    std::vector<int> codes;
    int typist_status = 0;
    bool typist_done = false;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    auto quiet_until = deadline;
    while (Clock::now() < std::min(deadline, quiet_until)) {
        if (kbhit()) {
            codes.push_back(getch());
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        if (!typist_done && waitpid(typist, &typist_status, WNOHANG) == typist) {
            typist_done = true;
            quiet_until = Clock::now() + std::chrono::milliseconds(300);
        }
    }
    if (!typist_done) {
        kill(typist, SIGKILL);
        waitpid(typist, &typist_status, 0);
    }
    const bool refreshed = !surface_dirty();
    window->close();
    install_presenter(nullptr);

    bool ok = true;
    if (codes != kExpected) {
        std::fprintf(stderr, "codes  %s\nwanted %s\n", codes_text(codes).c_str(),
                     codes_text(kExpected).c_str());
        ok = false;
    }
    if (!typist_done || !WIFEXITED(typist_status) || WEXITSTATUS(typist_status) != 0) {
        std::fprintf(stderr, "xdotool did not finish cleanly\n");
        ok = false;
    }
    if (!refreshed) {
        std::fprintf(stderr, "the window was never refreshed\n");
        ok = false;
    }
    if (ok) std::printf("%zu key codes arrived as typed\n", codes.size());
    return ok ? 0 : 1;
}

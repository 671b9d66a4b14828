/*
 * Tests two steps between SDL and the keyboard queue: turning SDL events into the program's key
 * codes, and choosing a presenter from environment variables. The first part builds events by hand
 * and runs them through SdlKeyTranslator, so it needs no window. The second part sets
 * QUARVEL_VIDEO and SDL_VIDEODRIVER, calls install_presenter_from_environment() and checks both
 * the error and whether a presenter is installed.
 */
#include "platform/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/sdl_presenter.h"
#include "platform/surface.h"

namespace quarvel {

namespace {

SDL_Event press(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    // Empty braces zero the event, so fields not set here, such as the scancode, hold 0.
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event release(SDL_Keycode sym) {
    SDL_Event event = press(sym);
    event.type = SDL_KEYUP;
    return event;
}

SDL_Event text(const char* typed) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Copying at most one byte less than the array holds leaves the zero from event{} as the
    // terminator, even for text that is too long.
    std::strncpy(event.text.text, typed, sizeof event.text.text - 1);
    return event;
}

SDL_Event window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

struct KeyCase {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<int> codes;
};

std::vector<int> translate_all(const std::vector<SDL_Event>& events) {
    // One translator serves the whole list because it carries state between events: after Alt-X it
    // must drop the "x" text that may follow.
    SdlKeyTranslator translator;
    std::vector<int> codes;
    for (const SDL_Event& event : events) {
        const KeyCodes got = translator.translate(event);
        // An event gives no code, one, or two for an extended key, such as 0 and key::Up.
        codes.insert(codes.end(), got.codes, got.codes + got.count);
    }
    return codes;
}

TEST(SdlKeys, EventsGiveTheProgramsCodes) {
    // Printable characters come from the text event, which already has shift and layout applied;
    // the press before it gives nothing. Enter, Esc, Backspace and extended keys come from the
    // press. With AltGr, the press of q yields no code and the text "@" does. Text of two
    // characters or outside ASCII is dropped.
    const KeyCase cases[] = {
        {"letters as typed",
         {press(SDLK_a), text("a"), press(SDLK_a, KMOD_LSHIFT), text("A")},
         {'a', 'A'}},
        {"digits and shifted punctuation",
         {press(SDLK_7), text("7"), press(SDLK_1, KMOD_RSHIFT), text("!"), press(SDLK_BACKSLASH),
          text("\\")},
         {'7', '!', '\\'}},
        {"space", {press(SDLK_SPACE), text(" ")}, {key::Space}},
        {"enter, esc, backspace",
         {press(SDLK_RETURN), press(SDLK_KP_ENTER), press(SDLK_ESCAPE), press(SDLK_BACKSPACE)},
         {key::Enter, key::Enter, key::Esc, key::Backspace}},
        {"function keys and arrows",
         {press(SDLK_F1), press(SDLK_F10), press(SDLK_UP), press(SDLK_DOWN), press(SDLK_LEFT),
          press(SDLK_RIGHT)},
         {0, key::F1, 0, key::F10, 0, key::Up, 0, key::Down, 0, key::Left, 0, key::Right}},
        {"shift leaves special keys alone",
         {press(SDLK_RETURN, KMOD_LSHIFT), press(SDLK_UP, KMOD_RSHIFT)},
         {key::Enter, 0, key::Up}},
        {"alt-x types no x",
         {press(SDLK_x, KMOD_LALT), text("x"), press(SDLK_y), text("y")},
         {0, key::AltX, 'y'}},
        {"right alt-x too", {press(SDLK_x, KMOD_RALT), text("x")}, {0, key::AltX}},
        {"altgr characters are typed", {press(SDLK_q, KMOD_RALT), text("@")}, {'@'}},
        {"ctrl and alt chords give nothing",
         {press(SDLK_c, KMOD_LCTRL), text("c"), press(SDLK_UP, KMOD_LALT),
          press(SDLK_x, KMOD_LCTRL), press(SDLK_RETURN, KMOD_LALT), press(SDLK_z, KMOD_LALT),
          text("z")},
         {}},
        {"other keys give nothing",
         {press(SDLK_F2), press(SDLK_HOME), press(SDLK_TAB), press(SDLK_LSHIFT), release(SDLK_a),
          text("\xc3\xa9"), text("ab")},
         {}},
        {"closing the window is alt-x",
         {window(SDL_WINDOWEVENT_CLOSE), window(SDL_WINDOWEVENT_EXPOSED)},
         {0, key::AltX}},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(translate_all(c.events), c.codes) << c.what;
}

class PresenterChoice : public ::testing::Test {
  protected:
    void TearDown() override {
        install_presenter(nullptr);
        unsetenv("QUARVEL_VIDEO");
        unsetenv("SDL_VIDEODRIVER");
    }
};

TEST_F(PresenterChoice, HeadlessInstallsNone) {
    setenv("QUARVEL_VIDEO", "headless", 1);
    std::string error;
    EXPECT_TRUE(install_presenter_from_environment(&error)) << error;
    EXPECT_EQ(current_presenter(), nullptr);
}

TEST_F(PresenterChoice, UnknownValueIsRefused) {
    setenv("QUARVEL_VIDEO", "vga", 1);
    std::string error;
    EXPECT_FALSE(install_presenter_from_environment(&error));
    EXPECT_EQ(error,
              "QUARVEL_VIDEO=vga is not known: use QUARVEL_VIDEO=sdl (a window) or "
              "QUARVEL_VIDEO=headless (no window)");
    EXPECT_EQ(current_presenter(), nullptr);
}

void expect_no_display(const char* what) {
    std::string error;
    EXPECT_FALSE(install_presenter_from_environment(&error)) << what;
    // The reason inside the parentheses is left unchecked, so the message is compared by its start
    // and by what follows the closing one.
    EXPECT_EQ(error.rfind("no display is available (", 0), 0u) << error;
    EXPECT_NE(error.find("); run quarvel --headless (or QUARVEL_VIDEO=headless) with a key "
                         "script, or quarvel-batch for the tests without a window"),
              std::string::npos)
        << error;
    EXPECT_EQ(current_presenter(), nullptr);
}

TEST_F(PresenterChoice, NoDisplayNamesTheHeadlessAlternative) {
    // An X11 window with no X server to show it.
    unsetenv("DISPLAY");
    // Forcing the x11 driver with DISPLAY unset makes opening fail even on a machine that has
    // another display system.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    for (const char* value : {"sdl", ""}) {
        setenv("QUARVEL_VIDEO", value, 1);
        expect_no_display(value);
    }
}

TEST_F(PresenterChoice, NoInvisibleFallbackWithoutADisplay) {
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a console display may be there";
    // SDL itself would fall back to its offscreen driver here.
    unsetenv("DISPLAY");
    // With no variable naming a display or a driver, SDL is left to pick for itself, and an
    // invisible pick must be refused.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("QUARVEL_VIDEO", "sdl", 1);
    expect_no_display("no display variables");
    // Named by the user, an invisible driver serves.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    EXPECT_TRUE(install_presenter_from_environment(&error)) << error;
    EXPECT_NE(current_presenter(), nullptr);
}

}  // namespace

}  // namespace quarvel

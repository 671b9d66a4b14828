/*
 * Turns SDL events into key codes along two paths: key presses are looked up in a table, and text
 * input is passed on as typed. SDL reports a press before the text it produces, so translate must
 * see events in their order: the press decides whether the text that follows is dropped.
 */
#include "platform/sdl_keys.h"

#include "platform/keyboard.h"

namespace quarvel {

namespace {

struct KeyRow {
    SDL_Keycode sym;
    bool alt;  // the row matches only with Alt held, the others only without
    int code;
    bool extended;
};

constexpr KeyRow kKeyRows[] = {
    {SDLK_RETURN, false, key::Enter, false}, {SDLK_KP_ENTER, false, key::Enter, false},
    {SDLK_ESCAPE, false, key::Esc, false},   {SDLK_BACKSPACE, false, key::Backspace, false},
    {SDLK_F1, false, key::F1, true},         {SDLK_F10, false, key::F10, true},
    {SDLK_UP, false, key::Up, true},         {SDLK_DOWN, false, key::Down, true},
    {SDLK_LEFT, false, key::Left, true},     {SDLK_RIGHT, false, key::Right, true},
    {SDLK_x, true, key::AltX, true},
};

KeyCodes codes_of(int code, bool extended) {
    KeyCodes codes;
    if (extended) {
        codes.count = 2;
        // codes[0] keeps its initial 0, the mark of an extended key: F1 becomes 0, 59.
        codes.codes[1] = code;
    } else {
        codes.count = 1;
        codes.codes[0] = code;
    }
    return codes;
}

KeyCodes key_press(const SDL_Keysym& keysym) {
    // Ctrl rules out every row, so Ctrl with Enter gives nothing.
    if (keysym.mod & KMOD_CTRL) return {};
    const bool alt = (keysym.mod & KMOD_ALT) != 0;
    for (const KeyRow& row : kKeyRows) {
        // Alt must agree both ways: Alt with Enter finds no row, and neither does a plain x, which
        // arrives as text instead.
        if (row.sym == keysym.sym && row.alt == alt) return codes_of(row.code, row.extended);
    }
    return {};
}

KeyCodes text_input(const char* text) {
    const auto c = static_cast<unsigned char>(text[0]);
    // Accepts exactly one printable ASCII character. Empty text fails on its 0 byte before text[1]
    // is looked at, and a multi-byte UTF-8 character fails because its first byte is above 0x7e.
    if (c < 0x20 || c > 0x7e || text[1] != '\0') return {};
    return codes_of(c, false);
}

}  // namespace

KeyCodes SdlKeyTranslator::translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            const KeyCodes codes = key_press(event.key.keysym);
            // Right Alt stays out of the chord test: on many layouts it is AltGr,
            // which types characters such as '\' and '@'.
            text_suppressed_ = codes.count > 0 || (event.key.keysym.mod & (KMOD_CTRL | KMOD_LALT));
            return codes;
        }
        case SDL_TEXTINPUT: {
            if (text_suppressed_) {
                // One press suppresses one text event at most.
                text_suppressed_ = false;
                return {};
            }
            return text_input(event.text.text);
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return codes_of(key::AltX, true);
            return {};
        default:
            return {};
    }
}

}  // namespace quarvel

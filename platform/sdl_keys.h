// The key codes an SDL window event gives. Printable characters come from
// text input events, as typed (Shift, Caps Lock and the keyboard layout
// applied); Enter, Esc, Backspace, F1, F10, the arrows and Alt-X from key
// presses; closing the window gives Alt-X. Everything else gives nothing.
#pragma once

#include <SDL.h>

namespace quarvel {

// None, one character code, or 0 and a scan code.
struct KeyCodes {
    int count = 0;
    int codes[2] = {0, 0};
};

class SdlKeyTranslator {
  public:
    KeyCodes translate(const SDL_Event& event);

  private:
    // The last key press was a key of its own (Alt-X) or a Ctrl/Alt chord,
    // so the text it may also produce is not typed.
    bool text_suppressed_ = false;
};

}  // namespace quarvel

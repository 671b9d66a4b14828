// The key waits of the screens: each waits for one of a few accepted keys
// (Enter 13, Esc 27, Space 32, Y/y, N/n; extended keys arrive as 0 and a scan
// code), and the random-bit band that pages animate while they wait.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

namespace quarvel {

// A key as one value: an ordinary key's character code, or an extended key's
// scan code plus kExtendedKey. Letters and digits are their character codes
// (Key{'Y'}).
constexpr int kExtendedKey = 0x100;
enum class Key : int {
    None = 0,
    Backspace = key::Backspace,
    Enter = key::Enter,
    Esc = key::Esc,
    Space = key::Space,
    AltX = kExtendedKey + key::AltX,
    F1 = kExtendedKey + key::F1,
    F10 = kExtendedKey + key::F10,
    Up = kExtendedKey + key::Up,
    Left = kExtendedKey + key::Left,
    Right = kExtendedKey + key::Right,
    Down = kExtendedKey + key::Down,
};

// Reads one key, waiting for it: the two codes of an extended key are read
// as one value.
Key read_key();
// The same with a lower-case letter read as its upper case.
Key read_upper_key();

// The code the keyboard gives first for `k`: its character code, or 0 for an
// extended key.
constexpr int first_code(Key k) {
    return static_cast<int>(k) >= kExtendedKey ? 0 : static_cast<int>(k);
}

// Waits until Esc is read; every other code is read and ignored.
void getescapekey();
// Waits until Space is read.
void getspacebarkey();
// 1 Esc, 2 Space.
int8_t getescapeorspacebarkey();
// 1 Esc, 2 Space, 3 Alt-X; other extended keys are consumed and ignored.
// finishedprogram is left alone: the caller acts on 3.
int8_t getescapeoraltxorspacebarkey();
// 1 Esc, 2 Alt-X, as above.
int8_t getescapeoraltxkey();
// 1 Y or y, 2 N or n.
int8_t getyesornokey();
// Blinking cursor at (x1, y1) while waiting. 1 yes, 2 no, 0 otherwise: Enter,
// or Esc (returntomenu), Alt-X (finishedprogram), F10, Up, Down, Left, Right
// (their flags), which callers test first.
int8_t getyesornoorenterorF10orarrowkey(int16_t x1, int16_t y1);
// As above without F10 and the arrows, which are ignored.
int8_t getyesornoorenterkeys(int16_t x1, int16_t y1);
// A tone of `frequency` hertz for half a second: a key refused.
void beep(unsigned frequency);
// The tone of a refused key or entry.
inline constexpr unsigned kRefusalTone = 220;

// Row `line` of the random-bit band in the current viewport: 609 pixels, each
// light grey or black at random.
void randomline(int8_t line);

// The blinking cursor of the waits and the number fields: a bar under
// (x1, y1) drawn in the current fill style and colour on the 1500th poll and
// cleared on the 3000th, over and over.
class BlinkingCursor {
  public:
    BlinkingCursor(int x1, int y1) : x1_(x1), y1_(y1) {}
    // One poll: counts it and draws or clears the cursor when it is due.
    void poll();
    // Polls, blinking, until a key is waiting.
    void wait_for_key();

  private:
    int x1_, y1_;
    int count_ = 0;
};

// One waiting poll of a page's band: draws row `row` (0-19, then 0 again) and
// advances it. True when a key is waiting.
bool random_band_poll(int8_t& row);

}  // namespace quarvel

// The keyboard: a queue of key codes. Ordinary keys give their character
// code; extended keys give 0 followed by their scan code.
//
// While a presenter is installed the keyboard also keeps its window alive:
// kbhit pumps the window's events and refreshes it when the surface is dirty
// (at most 60 times a second), and a read refreshes it first. Keys typed by a
// key script (key_script.h) arrive only while the program waits: in getch, or
// in a waiting poll.
#pragma once

namespace quarvel {

namespace key {
constexpr int Backspace = 8;
constexpr int Enter = 13;
constexpr int Esc = 27;
constexpr int Space = 32;
// Scan codes of extended keys, which arrive after a 0.
constexpr int AltX = 45;
constexpr int F1 = 59;
constexpr int F10 = 68;
constexpr int Up = 72;
constexpr int Left = 75;
constexpr int Right = 77;
constexpr int Down = 80;
}  // namespace key

// True when a key code is waiting. Cheap (a few nanoseconds): reading loops
// ask every 125 bytes.
bool kbhit();

// Reads one key code, waiting for it if none is waiting.
int getch();

// One poll of a loop that only waits for a key (information screens, blinking
// cursors, the random-bit band): true when a key code is waiting. With a window
// one poll lasts about 0.1 ms, so 60 000 polls are about 6 seconds; headless it
// lasts nothing. Reading loops use kbhit, which is never slowed.
bool wait_poll();

// Up to `polls` waiting polls at once: as long as they would last, sleeping on
// the window's events instead of polling, and cut short by a key. `polls` is
// how many passed (1 ... the number asked; the one that found a key counts),
// `key` whether a key code is waiting. Headless or under a key script it is
// one wait_poll.
struct PollsWaited {
    int polls;
    bool key;
};
PollsWaited wait_polls(int polls);

// Names the wait in progress while it lives (the innermost one counts), for
// the line that ends a run whose key script has run out.
class KeyWait {
  public:
    explicit KeyWait(const char* name);
    ~KeyWait();
    KeyWait(const KeyWait&) = delete;
    KeyWait& operator=(const KeyWait&) = delete;

  private:
    const char* previous_;
};

// The name of the wait in progress ("an unnamed wait" when none is named).
const char* current_wait_name();

// Appends an ordinary key or an extended key (0, scan) to the queue.
void push_key(int code);
void push_extended_key(int scan);

// Empties the queue.
void clear_keys();

// For command-line tools: no key is ever waiting, and getch returns Space at
// once instead of waiting.
void detach_keyboard();

// Back to the start: empty queue, attached, no key script, no snapshots, the
// window not yet served (tests).
void reset_keyboard();

}  // namespace quarvel

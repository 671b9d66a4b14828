// The keyboard: a queue of key codes. Ordinary keys give their character
// code; extended keys give 0 followed by their scan code.
#pragma once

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

// True when a key code is waiting. Cheap: reading loops ask every 125 bytes.
bool kbhit();

// Reads one key code, waiting for it if none is waiting.
int getch();

// Appends an ordinary key or an extended key (0, scan) to the queue.
void push_key(int code);
void push_extended_key(int scan);

// Empties the queue.
void clear_keys();

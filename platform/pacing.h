// The upkeep of the window and the pace of waits. With a presenter installed
// the program runs in real time; headless, pauses take no time at all.
#pragma once

namespace quarvel {

// Pumps the window's events (every few milliseconds) and refreshes it when the
// surface is dirty, at most 60 times a second. Nothing when headless.
void serve_window();

// Refreshes the window now when the surface is dirty (before a blocking read).
void refresh_window();

// The pause of one waiting poll: about 0.1 ms on average with a window.
void pace_waiting_poll();

// The pause of `polls` waiting polls, served as one sleep on the window's
// events that `key_waiting` cuts short: the window is refreshed first when
// dirty, and again as its events are handled. Returns the polls that passed,
// 1 ... polls (the poll at which a key was found counts). Headless: 1, at once.
int pace_waiting_polls(int polls, bool (*key_waiting)());

// Waits `ms` milliseconds with a window, serving it meanwhile; headless it
// returns at once.
void pause_for(unsigned ms);

// Forgets when the window was last served and the pace of polls (tests).
void reset_pacing();

}  // namespace quarvel

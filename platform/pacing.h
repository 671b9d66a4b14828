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

// Waits `ms` milliseconds with a window, serving it meanwhile; headless it
// returns at once.
void pause_for(unsigned ms);

// Forgets when the window was last served and the pace of polls (tests).
void reset_pacing();

}  // namespace quarvel

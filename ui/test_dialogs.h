// The screens of a test run: the test screen with its heading, the test's
// introduction, the time window and the timing of the run, the test message
// window and the memory-limitation window. Codes are TestIds (0-7); the test
// screen also takes 8 (past results), 9 (fast track) and 10 (assessment).
#pragma once

#include <cstdint>

#include "ui/window.h"

namespace quarvel {

// The test screen of `code` with the heading from headings.hlp.
void scrtest(int16_t code);

// The introduction of test `code` from testintr.hlp (slot firstimage); the
// caller waits for Space in between.
void opentestintrowindow(int16_t code);
void closetestintrowindow(int16_t code);

// The time window (slot firstimage): opening starts the clock and draws the
// start time, closing stops it and puts back what the progress bar's strip
// (slot ninthimage) covered.
void opentimewindow();
void closetimewindow();
// Where the progress bar runs, in full-screen pixels.
Rect progress_strip();
// Records time00 and time0 and draws the start time at (x, y) of the viewport.
void starttime(int16_t x, int16_t y);
// Records time11 and time1; the position is not used.
void stoptime(int16_t x, int16_t y);
// tused, and its text in str0 (seconds) and str00 (whole minutes when more
// than 59 seconds, else empty).
void timedifference();

// The test message window (slot secondimage). The complexity tests get only
// its frame (the Linear Complexity test its full message in a reference run)
// and draw the message later with testmessage.
void opentestmessagewindow(int16_t code);
void closetestmessagewindow();
void testmessage();

// The window that tells how many bits fit in memory (slot thirdimage). Esc
// sets returntomenu, Alt-X finishedprogram, Space goes on (and, when `fflag`
// is 0, draws the test message). The window is closed in every case; the
// result is 1.
int memorylimitationmessage(int8_t fflag);

// The background colour the last scrtest cleared the screen to: the colour
// between the cross-hatch's lines.
int test_screen_background();

// Fills `left..right, top..bottom` with the pages' cross-hatch (colour 5, or
// 8 in the monochrome variant) and leaves the empty fill.
void crosshatch(int left, int top, int right, int bottom);

// Sets the drawing colour; the monochrome variant keeps its colour.
void tint(int colour);

}  // namespace quarvel

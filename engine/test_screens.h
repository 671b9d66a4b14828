// What a test run shows: the dialogs and windows of an interactive run, the
// windows of a reference run, the progress bar and the few drawing settings
// the tests change. The screen toolkit installs its implementation; without
// one (the fast track, the command-line tool, the tests) nothing is drawn,
// the dialogs keep the amount of data and the options as they are set, and
// the memory-limitation notice is one line on standard error.
#pragma once

#include <cstdint>

class TestScreens {
  public:
    virtual ~TestScreens() = default;

    // The dialogs of an interactive run, in the order a test calls them.
    virtual void scrtest(int16_t /*code*/) {}
    virtual void opentestintrowindow(int16_t /*code*/) {}
    virtual void getspacebarkey() {}
    virtual void closetestintrowindow(int16_t /*code*/) {}
    virtual void getdatasize(int16_t /*code*/) {}

    // The windows of interactive and reference runs.
    virtual void opentimewindow() {}
    virtual void opentestmessagewindow(int16_t /*code*/) {}
    virtual void closetestmessagewindow() {}
    virtual void closetimewindow() {}
    virtual void timedifference() {}
    virtual void testmessage() {}
    // The complexity tests lowered `n` to what fits in memory. Esc sets
    // returntomenu, Alt-X finishedprogram; the result is 1.
    virtual int memorylimitationmessage(int8_t fflag);

    // bar3d(8, yy, right, yy + 4, 0, 0) in the fill style in force.
    virtual void progress_bar(int16_t /*yy*/, int32_t /*right*/) {}

    // Drawing settings the Sequence Complexity test changes in every run.
    virtual void setfillstyle(int /*pattern*/, int /*color*/) {}
    virtual void setusercharsize(int /*multx*/, int /*divx*/, int /*multy*/, int /*divy*/) {}
    virtual void setcolor(int /*color*/) {}
};

// Installs the screen implementation; nullptr goes back to none.
void install_test_screens(TestScreens* screens);
TestScreens& test_screens();

// What a test run shows: the dialogs and windows of an interactive run, the
// windows of a reference run, the progress of the reading and the few
// drawing settings the tests change. The screen toolkit installs its
// implementation; without one (the fast track, the command-line tool, the
// tests) nothing is drawn, the dialogs keep the amount of data and the
// options as they are set, and the memory-limitation notice is one line on
// standard error.
#pragma once

#include <cstdint>
#include <string>

#include "engine/test_table.h"

namespace quarvel {

class TestScreens {
  public:
    virtual ~TestScreens() = default;

    // The dialogs of an interactive run, in the order a test calls them.
    virtual void scrtest(TestId /*test*/) {}
    virtual void opentestintrowindow(TestId /*test*/) {}
    virtual void getspacebarkey() {}
    virtual void closetestintrowindow(TestId /*test*/) {}
    virtual void getdatasize(TestId /*test*/) {}

    // The windows of interactive and reference runs.
    virtual void opentimewindow() {}
    virtual void opentestmessagewindow(TestId /*test*/) {}
    virtual void closetestmessagewindow() {}
    virtual void closetimewindow() {}
    virtual void timedifference() {}
    virtual void testmessage() {}
    // The complexity tests lowered `n` to what fits in memory. Esc sets
    // returntomenu, Alt-X finishedprogram; the result is 1.
    virtual int memorylimitationmessage(int8_t fflag);

    // The report of a completed run could not be appended to outputfilename;
    // without screens, one line on standard error.
    virtual void reportnotwritten();

    // A notice of the chi-square probability's numerical routines. Screens
    // print it at the text cursor and, when `wait`,
    // wait for a key; without screens, one line on standard error.
    virtual void numericalmessage(const std::string& text, bool wait);
    // Why a user run cannot be made (it ends with a line end). Screens print
    // it at the text cursor and wait for a key; without screens, standard error.
    virtual void cannotrun(const std::string& why);

    // The progress bar of `test` has reached step `step` (1 for the first
    // segment); the screens know each test's bar geometry.
    virtual void show_progress(TestId /*test*/, int32_t /*step*/) {}

    // Drawing settings the Sequence Complexity test changes in every run:
    // the bar's fill (solid colour 4 while parsing, empty afterwards), the
    // text size and the drawing colour.
    virtual void use_fill(int /*pattern*/, int /*colour*/) {}
    virtual void use_text_size(int /*multx*/, int /*divx*/, int /*multy*/, int /*divy*/) {}
    virtual void use_colour(int /*colour*/) {}
};

// Installs the screen implementation; nullptr goes back to none.
void install_test_screens(TestScreens* screens);
TestScreens& test_screens();

}  // namespace quarvel

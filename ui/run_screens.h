// The screens of test runs behind the engine's seam: the dialogs and windows
// of the toolkit, and the progress bar placed by each test's geometry.
#pragma once

#include "engine/test_screens.h"

namespace quarvel {

class RunScreens : public TestScreens {
  public:
    void scrtest(TestId test) override;
    void opentestintrowindow(TestId test) override;
    void getspacebarkey() override;
    void closetestintrowindow(TestId test) override;
    void getdatasize(TestId test) override;
    void opentimewindow() override;
    void opentestmessagewindow(TestId test) override;
    void closetestmessagewindow() override;
    void closetimewindow() override;
    void timedifference() override;
    void testmessage() override;
    int memorylimitationmessage(int8_t fflag) override;
    // The report-write error window, until Esc.
    void reportnotwritten() override;
    void numericalmessage(const std::string& text, bool wait) override;
    void cannotrun(const std::string& why) override;
    // bar3d(origin, top, origin + step width * step, top + 4, 0, 0) in the
    // fill style in force.
    void show_progress(TestId test, int32_t step) override;
    void use_fill(int pattern, int colour) override;
    void use_text_size(int multx, int divx, int multy, int divy) override;
    void use_colour(int colour) override;
};

// The right edge of the progress bar of `test` at step `step`.
int32_t progress_right(TestId test, int32_t step);

// Installs the toolkit's screens for every test run.
void install_run_screens();

}  // namespace quarvel

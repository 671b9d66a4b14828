/*
 * Carries the engine's requests for screens over to the toolkit's free functions, turning each
 * TestId into the numeric code they take. Most methods only forward; the refusal and error
 * messages also wait for a key and close their window, and the progress bar is computed here. One
 * static object serves the test runs once install_run_screens has handed it over.
 */
#include "ui/run_screens.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/data_size_dialog.h"
#include "ui/file_error_windows.h"
#include "ui/keys.h"
#include "ui/test_dialogs.h"

namespace quarvel {

namespace {

int16_t code(TestId test) {
    return static_cast<int16_t>(test);
}

// The progress bar: from the left of its strip under the heading, one step a
// tenth of the reading (the Universal test's steps are narrower), ending at
// the strip's right end.
constexpr int32_t kStepWidth[kTestCount] = {62, 62, 62, 62, 62, 62, 62, 24};

// Static, so the pointer given to install_test_screens stays valid after install_run_screens
// returns.
RunScreens screens;

}  // namespace

// With the strip from 8 to 638 and a step width of 62, step 3 ends at 8 + 186 = 194, while step 11
// would reach 690 and is held at 638.
int32_t progress_right(TestId test, int32_t step) {
    const Rect strip = progress_strip();
    return std::min(strip.left + kStepWidth[static_cast<int>(test)] * step, strip.right);
}

void RunScreens::scrtest(TestId test) {
    quarvel::scrtest(code(test));
}

void RunScreens::opentestintrowindow(TestId test) {
    quarvel::opentestintrowindow(code(test));
}

void RunScreens::getspacebarkey() {
    // The qualifier matters: a plain getspacebarkey() here would call this method again without
    // end.
    quarvel::getspacebarkey();
}

void RunScreens::closetestintrowindow(TestId test) {
    quarvel::closetestintrowindow(code(test));
}

void RunScreens::getdatasize(TestId test) {
    quarvel::getdatasize(code(test));
}

void RunScreens::opentimewindow() {
    quarvel::opentimewindow();
}

void RunScreens::opentestmessagewindow(TestId test) {
    quarvel::opentestmessagewindow(code(test));
}

void RunScreens::closetestmessagewindow() {
    quarvel::closetestmessagewindow();
}

void RunScreens::closetimewindow() {
    quarvel::closetimewindow();
}

void RunScreens::timedifference() {
    quarvel::timedifference();
}

void RunScreens::testmessage() {
    quarvel::testmessage();
}

int RunScreens::memorylimitationmessage(int8_t fflag) {
    return quarvel::memorylimitationmessage(fflag);
}

void RunScreens::reportnotwritten() {
    openreportwriteerrormessage();
    getescapekey();
    closeoutfileerrormessage();
}

void RunScreens::numericalmessage(const std::string& text, bool wait) {
    console_print(text);
    if (!wait) return;
    // Made only when a key is really awaited, so a message without a wait never enters one.
    KeyWait key_wait("a message of the incomplete gamma function");
    read_key();
}

void RunScreens::cannotrun(const std::string& why) {
    // Esc and Space merely dismiss the window; it is closed after Alt-X too.
    openrunrefusedmessage(why);
    // A whole key: an Alt-X ends the program rather than leave its scan code.
    if (getescapeoraltxorspacebarkey() == 3) state().finishedprogram = 1;
    closerunrefusedmessage();
}

void RunScreens::show_progress(TestId test, int32_t step) {
    const Rect strip = progress_strip();
    // Each step redraws the bar from the strip's left edge, so a skipped step leaves no hole;
    // depth 0 keeps it flat.
    bar3d(strip.left, strip.top, progress_right(test, step), strip.bottom, 0, 0);
}

void RunScreens::use_fill(int pattern, int colour) {
    setfillstyle(pattern, colour);
}

void RunScreens::use_text_size(int multx, int divx, int multy, int divy) {
    setusercharsize(multx, divx, multy, divy);
}

void RunScreens::use_colour(int colour) {
    setcolor(colour);
}

void install_run_screens() {
    install_test_screens(&screens);
}

}  // namespace quarvel

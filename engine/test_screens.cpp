/*
 * Gives the behaviour without a screen, where notices become text on standard error, and hands out
 * the screens installed for the calling thread.
 */
#include "engine/test_screens.h"

#include <cstdio>

#include "state/program_state.h"

namespace quarvel {

namespace {
TestScreens no_screen;
// Kept per thread: a thread that has installed nothing gets no_screen, whatever others have
// installed. The pointer is not owned, so the screens must outlive their installation.
thread_local TestScreens* installed = nullptr;
}  // namespace

int TestScreens::memorylimitationmessage(int8_t /*fflag*/) {
    std::fprintf(stderr, "Not enough memory for all the bits: %ld bits will be tested.\n",
                 static_cast<long>(state().n));
    return 1;
}

void TestScreens::reportnotwritten() {
    std::fprintf(stderr, "The report could not be written to %s\n",
                 state().outputfilename ? state().outputfilename : "");
}

void TestScreens::numericalmessage(const std::string& text, bool /*wait*/) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

void TestScreens::cannotrun(const std::string& why) {
    std::fputs(why.c_str(), stderr);
}

void install_test_screens(TestScreens* screens) {
    installed = screens;
}

TestScreens& test_screens() {
    return installed ? *installed : no_screen;
}

}  // namespace quarvel

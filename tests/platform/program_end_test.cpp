/*
 * Checks how a run ends. run_program returns the status of its body, or the one given to
 * end_program, which unwinds the stack to it; the line then goes to stderr after the surface is
 * closed. The variant with a key reads one key before it ends.
 */
#include "platform/program_end.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/surface.h"

namespace quarvel {

namespace {

using quarvel::run_program;

TEST(ProgramEnd, RunProgramGivesTheBodysStatusWhenNothingEnds) {
    EXPECT_EQ(run_program([] { return 7; }), 7);
}

TEST(ProgramEnd, EndUnwindsToRunProgramWhichClosesTheSurfaceAndPrintsTheLine) {
    int driver = DETECT, mode = 0;
    bool unwound = false;
    testing::internal::CaptureStderr();
    const int status = run_program([&] {
        initgraph(&driver, &mode, "");
        // Its destructor sets the flag only if the stack is unwound; leaving through exit would
        // skip local objects.
        struct Marker {
            bool& flag;
            ~Marker() { flag = true; }
        } marker{unwound};
        quarvel::end_program(0, "Not enough memory for firstimage(help) storage\n");
        // Not reached: a status of 5 would show that end_program had returned.
        return 5;
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Not enough memory for firstimage(help) storage\n");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(unwound);
    EXPECT_EQ(surface_view().pixels, nullptr);  // closed before the line is printed
}

TEST(ProgramEnd, EndAfterKeyShowsTheLineFirstAndPrintsItOnlyOnce) {
    reset_keyboard();
    push_key('x');
    push_key('y');
    testing::internal::CaptureStderr();
    const int status = run_program([] {
        quarvel::end_program_after_key("fopen  help.hlp  failed.\n", "a failure notice");
        return 5;
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "fopen  help.hlp  failed.\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(getch(), 'y');  // one key was read
    reset_keyboard();
}

TEST(ProgramEnd, TheProcessExitsWithTheStatusOfTheEnd) {
    // The lambda has no return statement, so its int result must be spelled out.
    EXPECT_EXIT(std::exit(run_program([]() -> int { quarvel::end_program(3, "stop\n"); })),
                testing::ExitedWithCode(3), "^stop\n$");
}

}  // namespace

}  // namespace quarvel

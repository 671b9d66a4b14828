/*
 * Opens each kind of help window on a patterned screen and checks where it stands, what it draws
 * and that closing it restores the screen. The set-up writes help files with short M lines, so the
 * text gives solid pixels to search for. Most tests go through expect_window, which copies the
 * screen, opens, compares the changed rectangle, closes and compares again. An open window keeps
 * the covered area in an image slot of state(), and the close empties it, so opens and closes must
 * come in pairs with the same number.
 */
#include "ui/help_windows.h"

#include <functional>
#include <string>

#include "tests/ui/ui_fixture.h"
#include "ui/messages.h"

namespace quarvel {

namespace {

class HelpWindows : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        write_file("mess0000.msg", "Press Esc\nsecond\n");
        std::string help;
        for (const char* marker : {"#f1", "#b1", "#c1", "#p1", "#r1", "#s1", "#l1", "#u1", "#h9",
                                   "#h0", "#a1", "#a2", "#f2", "#u2"})
            help += std::string(marker) + " section\nMMMM\nMMMM\n";
        write_file("help.hlp", help);
        write_file("helpwind.hlp", "###\nMMMM\nMMMM\n#07\nMMMM\n#97\nMMMM\n#99\nMMMM\n");
        for (const char* file : {"helpgrph.hlp", "helprslt.hlp", "helpintp.hlp"})
            write_file(file,
                       "#f1\nMMMM\n#b1\nMMMM\n#l1\nMMMM\n#j1\nMMMM\nMMMM\nMMMM\nMMMM\nMMMM\n");
        write_file("helpdes.hlp", "#whole\nMMMM\n");
        write_file("helppstr.hlp", "MMMM\n#x\n");
        patterned_screen();
        // Help text is drawn in the current colour unless the window sets its own, so this colour
        // lets the tests find the text among the other pixels.
        setcolor(LIGHTCYAN);
    }

    // Opens a window on the patterned screen: the window's outer frame must
    // be `area`, the rest of the screen unchanged; the close puts all back.
    void expect_window(const std::function<void()>& open, const std::function<void()>& close,
                       const quarvel::Rect& area, ImageSlot& slot, const char* why) {
        const auto before = screen();
        open();
        const Change c = changed(before);
        EXPECT_EQ(c.left, area.left) << why;
        EXPECT_EQ(c.top, area.top) << why;
        EXPECT_EQ(c.right, area.right) << why;
        // Rows below the screen cannot show a change, so an area reaching past the last row is
        // compared only down to that row.
        EXPECT_EQ(c.bottom, std::min(area.bottom, getmaxy())) << why;
        EXPECT_FALSE(slot.empty()) << why;
        close();
        EXPECT_EQ(changed(before).count, 0) << why;
        EXPECT_TRUE(slot.empty()) << why;
    }

    // The lowest row with text pixels (not the frame, not background) in the
    // inner area of `area`, or -1.
    static int lowest_text_row(const quarvel::Rect& area, int colour) {
        // Searches upwards and stops at the first hit, which is therefore the lowest row. The
        // margins of 5 rows and 10 columns keep the frame out of the search.
        for (int y = area.bottom - 5; y > area.top + 5; --y)
            for (int x = area.left + 10; x <= area.right - 10; ++x)
                if (at(x, y) == colour) return y;
        return -1;
    }
};

TEST_F(HelpWindows, MenuHelpWindowsAtTheirRectanglesAndSlots) {
    struct Case {
        int8_t code;
        quarvel::Rect area;
        // The slot is part of what is tested: codes 1 to 10 here save into firstimage, the others
        // into secondimage, so a window of one group does not overwrite the area saved by the
        // other.
        ImageSlot ProgramState::*slot;
    };
    const Case cases[] = {
        {1, {250, 100, 580, 220}, &ProgramState::firstimage},
        {8, {250, 148, 505, 260}, &ProgramState::firstimage},
        {9, {250, 156, 595, 306}, &ProgramState::firstimage},
        {10, {250, 164, 595, 314}, &ProgramState::firstimage},
        {11, {260, 110, 605, 260}, &ProgramState::secondimage},
        {81, {260, 158, 605, 325}, &ProgramState::secondimage},
        {96, {200, 200, 530, 320}, &ProgramState::secondimage},
        {97, {210, 220, 540, 340}, &ProgramState::secondimage},
    };
    for (const Case& c : cases) {
        const std::string why = "openhelp(" + std::to_string(c.code) + ")";
        expect_window([&] { openhelp(c.code); }, [&] { closehelp(c.code); }, c.area,
                      state().*c.slot, why.c_str());
    }
}

TEST_F(HelpWindows, MenuHelpDrawsItsLinesAndPromptAndLeavesItsSettings) {
    openhelp(9);  // (250, 156)-(595, 306)
    // Two lines at y = 10 and 25 of the inner area, bottom-aligned, in the
    // current colour: the second ends on row 156 + 10 + 25 = 191.
    EXPECT_NEAR(lowest_text_row({250, 156, 595, 300}, LIGHTCYAN), 306 - 10, 1);  // the prompt
    // Passing 290 as the bottom starts the search at row 285, above the prompt, so the hit is the
    // second help line. The search before it starts at 295 and meets the prompt first.
    EXPECT_EQ(lowest_text_row({250, 156, 595, 290}, LIGHTCYAN), 191);
    // Each line is centred at x = (x2 - x1) / 2 of the inner area (260, 166)-(585,
    // 296): at x = 432, 10 pixels right of the window's middle.
    int left = 640, right = -1;
    for (int y = 176; y <= 191; ++y)
        for (int x = 262; x <= 583; ++x)
            if (at(x, y) == LIGHTCYAN) left = std::min(left, x), right = std::max(right, x);
    // The centre comes from the outer width but counts from the inner left edge: 260 + (595 - 250)
    // / 2 = 260 + 172 = 432. The tolerance allows for the blank columns of the glyphs.
    EXPECT_NEAR((left + right) / 2.0, 432, 1.5);
    EXPECT_EQ(quarvel::message_line(0), "Press Esc");  // message file 0 is in the buffer
    textsettingstype t;
    gettextsettings(&t);
    EXPECT_EQ(t.horiz, LEFT_TEXT);
    EXPECT_EQ(t.vert, TOP_TEXT);
    int mx, dx, my, dy;
    quarvel::getusercharsize(&mx, &dx, &my, &dy);
    // Four factors of 1 add up to 4.
    EXPECT_EQ(mx + dx + my + dy, 4);  // size 1/1
    viewporttype v;
    getviewsettings(&v);
    EXPECT_EQ(v.right - v.left, getmaxx());
    EXPECT_EQ(getcolor(), LIGHTCYAN);
    closehelp(9);
}

// The two functions have separate sets of numbers: 99 opens a window in openhelpwindow but not in
// openhelp, and 96 the other way round. Closing an undefined number must be just as harmless, with
// nothing drawn and no image left behind.
TEST_F(HelpWindows, UndefinedNumbersDrawNothing) {
    const auto before = screen();
    for (int8_t code : {0, 12, 50, 95, 98, 99, -1}) {
        openhelp(code);
        closehelp(code);
    }
    for (int8_t code : {8, 9, 96, 98, -1}) {
        openhelpwindow(code);
        closehelpwindow(code);
    }
    for (int8_t code : {0, 9}) {
        openhelpgraphicalresult(code);
        openhelpnumericalresult(code);
        openhelpinterpretation(code);
        closehelpgraphicalresult(code);
    }
    EXPECT_EQ(changed(before).count, 0);
    EXPECT_TRUE(state().firstimage.empty());
}

TEST_F(HelpWindows, EntryFieldHelpWindowsInBothLayouts) {
    struct Case {
        int8_t code;
        quarvel::Rect vga;
        // Codes 0 to 4 end at row 430, and 430 - 81 = 349 is the last row of the 640x350 layout;
        // with the usual 80 the frame would lose its bottom row.
        int raised = 80;  // in the 640x350 layout
    };
    // Codes 0-4 stand one pixel higher, so that their frame ends on the screen.
    const Case cases[] = {{0, {150, 300, 495, 430}, 81}, {4, {150, 300, 495, 430}, 81},
                          {5, {100, 200, 445, 322}},     {7, {100, 200, 445, 322}},
                          {97, {105, 240, 420, 320}},    {99, {90, 240, 435, 320}}};
    for (int vga : {1, 0}) {
        closegraph();
        open_screen(vga);
        patterned_screen();
        for (const Case& c : cases) {
            const std::string why =
                "openhelpwindow(" + std::to_string(c.code) + ") vga " + std::to_string(vga);
            const quarvel::Rect area = vga ? c.vga : c.vga.moved(0, -c.raised);
            expect_window([&] { openhelpwindow(c.code); }, [&] { closehelpwindow(c.code); }, area,
                          state().thirdimage, why.c_str());
        }
    }
}

TEST_F(HelpWindows, EntryFieldHelpColoursAndTheTrianglesOf97) {
    use_vga_colour();
    openhelpwindow(97);              // (105, 240)-(420, 320)
    EXPECT_EQ(at(105, 240), WHITE);  // the frame
    EXPECT_EQ(at(107, 242), WHITE);
    EXPECT_GT(lowest_text_row({105, 240, 420, 300}, LIGHTGRAY), 0);  // text in grey
    // The triangles, 8x8 glyphs 16 and 17 centred at (82, 15) of the inner
    // area and bottom-aligned: three cells from x = 197 - 12, rows 257-264.
    EXPECT_EQ(not_colour(186, 257, 192, 264, BLACK), 25);  // the right-pointing one
    EXPECT_EQ(not_colour(202, 257, 208, 264, BLACK), 25);  // the left-pointing one
    EXPECT_EQ(at(186, 261), LIGHTGRAY);
    EXPECT_EQ(at(208, 261), LIGHTGRAY);
    EXPECT_EQ(getcolor(), DARKGRAY);
    closehelpwindow(97);

    openhelpwindow(99);  // (90, 240)-(435, 320): no triangles
    EXPECT_EQ(not_colour(186, 257, 208, 264, BLACK), 0);
    EXPECT_EQ(getcolor(), DARKGRAY);
    closehelpwindow(99);
    openhelpwindow(2);
    EXPECT_EQ(getcolor(), YELLOW);
    closehelpwindow(2);

    // Without colours the window does not go back to the caller's light cyan, as the check below
    // shows.
    state().prettycolors = 0;
    setcolor(LIGHTCYAN);
    openhelpwindow(99);
    EXPECT_EQ(getcolor(), WHITE);  // the frame's white stays
    closehelpwindow(99);
}

TEST_F(HelpWindows, ResultHelpWindowsAtTheirRectangles) {
    struct Case {
        const char* name;
        std::function<void()> open, close;
        quarvel::Rect area;
    };
    const Case cases[] = {
        {"graphical 1",
         [] { openhelpgraphicalresult(1); },
         [] { closehelpgraphicalresult(1); },
         {260, 100, 575, 190}},
        {"graphical 2",
         [] { openhelpgraphicalresult(2); },
         [] { closehelpgraphicalresult(2); },
         {260, 100, 575, 220}},
        {"graphical 7",
         [] { openhelpgraphicalresult(7); },
         [] { closehelpgraphicalresult(7); },
         {260, 100, 575, 205}},
        // The jump screens have their own help, of five lines.
        {"jump screens", openhelpjumpscreens, closehelpjumpscreens, {260, 100, 575, 220}},
        {"numerical",
         [] { openhelpnumericalresult(8); },
         [] { closehelpnumericalresult(8); },
         {300, 100, 575, 190}},
        {"interpretation",
         [] { openhelpinterpretation(3); },
         [] { closehelpinterpretation(3); },
         {300, 100, 575, 190}},
        {"reference", openhelpDES, closehelpDES, {270, 100, 575, 190}},
        {"past results", openhelppastresults, closehelppastresults, {270, 100, 575, 190}},
    };
    // All of these windows save into firstimage, so only one can be open at a time; expect_window
    // closes each before the next case opens.
    for (const Case& c : cases) expect_window(c.open, c.close, c.area, state().firstimage, c.name);
}

TEST_F(HelpWindows, WholeFileWindowsDrawMarkerLinesToo) {
    // The only line begins with # and would be dropped if it were taken for a marker; the search
    // would then return -1 instead of row 110 + 15 = 125.
    write_file("helpdes.hlp", "#MMMMMMMMMMMMMMMMMMMMMMMMMMMMM\n");
    openhelpDES();  // line 1 at y = 15 of the inner area (110): rows up to 125
    EXPECT_EQ(lowest_text_row({270, 100, 575, 170}, LIGHTCYAN), 125);
    closehelpDES();
}

TEST_F(HelpWindows, AMissingHelpFileEndsTheProgramAfterAKey) {
    // The set-up has written this file, so it has to be removed to make the opening fail. The
    // queued Esc answers the wait that comes before the program ends.
    std::filesystem::remove("helpwind.hlp");
    push_key(key::Esc);
    testing::internal::CaptureStderr();
    const auto end = program_end_of([] { openhelpwindow(99); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "fopen  helpwind.hlp  failed.\n");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status(), 0);
}

}  // namespace

}  // namespace quarvel

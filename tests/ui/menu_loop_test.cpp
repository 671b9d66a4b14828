/*
 * Drives a three-entry menu with scripted keys and checks the exact order of its callbacks.
 * RecordedMenu turns each draw, run and help call into a string. The keys are queued before
 * run_menu starts, and afterwards the event list, the returned MenuEnd and finishedprogram are
 * compared with what those keys should give.
 */
#include "ui/menu_loop.h"

#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace quarvel {

namespace {

// A menu of three entries that records what it draws, runs and helps: "3+"
// entry 3 highlighted, "3-" plain, "run 3", "help 3".
struct RecordedMenu {
    std::vector<std::string> events;
    EntryRun after_run = EntryRun::Stay;

    // The callbacks hold a pointer to this object, so it must outlive the loop.
    MenuLoop loop() {
        return {3,
                [this](int i, bool highlighted) {
                    events.push_back(std::to_string(i) + (highlighted ? "+" : "-"));
                },
                [this](int i) {
                    events.push_back("run " + std::to_string(i));
                    return after_run;
                },
                [this](int i) { events.push_back("help " + std::to_string(i)); }};
    }
};

class MenuLoopTest : public UiTest {};

TEST_F(MenuLoopTest, ArrowsWrapAndTheLeftEntryIsDrawnPlainEachRound) {
    RecordedMenu menu;
    type_keys("<UP><F1>x<DOWN><DOWN><ESC>");
    EXPECT_EQ(run_menu(menu.loop(), "menu"), MenuEnd::Esc);
    // Each round draws the highlighted entry, then the one last left: F1 and x move nothing, yet
    // 2+ and 0- follow each. Up from 0 wraps to 2, and the first Down wraps back to 0.
    EXPECT_EQ(menu.events, (std::vector<std::string>{"0+", "2+", "0-", "help 2", "2+", "0-", "2+",
                                                     "0-", "0+", "2-", "1+", "0-"}));
    EXPECT_EQ(state().finishedprogram, 0);
}

TEST_F(MenuLoopTest, EnterRunsTheHighlightedEntry) {
    struct Case {
        EntryRun after_run;
        const char* keys;
        MenuEnd end;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {EntryRun::Leave, "<DOWN><ENTER>", MenuEnd::Entry, {"0+", "1+", "0-", "run 1"}},
        {EntryRun::Stay,
         "<DOWN><ENTER><ESC>",
         MenuEnd::Esc,
         {"0+", "1+", "0-", "run 1", "1+", "0-"}},
        // A run that drew the menu anew leaves no entry to draw plain.
        {EntryRun::Redrawn,
         "<DOWN><ENTER><ALT-X>",
         MenuEnd::AltX,
         {"0+", "1+", "0-", "run 1", "1+"}},
    };
    for (const Case& c : cases) {
        // Alt-X sets this flag, so each case starts from 0.
        state().finishedprogram = 0;
        RecordedMenu menu;
        menu.after_run = c.after_run;
        type_keys(c.keys);
        EXPECT_EQ(run_menu(menu.loop(), "menu"), c.end) << c.keys;
        EXPECT_EQ(menu.events, c.events) << c.keys;
        EXPECT_EQ(state().finishedprogram, c.end == MenuEnd::AltX ? 1 : 0) << c.keys;
    }
}

}  // namespace

}  // namespace quarvel

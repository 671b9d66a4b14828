/*
 * Exercises saved windows, scoped viewport and text settings, the window audit and the layout
 * tables on a headless surface. The window tests mostly paint a pattern, copy the screen, draw
 * while a window is open and compare the screen with that copy after it has closed, so a pixel
 * that was not put back shows in the bounding box or the count. Windows hold their saved pixels in
 * the image slots of the program state, and a slot is empty again once its window has closed.
 */
#include "ui/window.h"

#include <functional>
#include <memory>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/layout.h"
#include "ui/window_audit.h"

namespace quarvel {

namespace {

using quarvel::Rect;
using quarvel::SavedWindow;

class Window : public UiTest {};

TEST_F(Window, SavedWindowPutsItsAreaBackWhenItCloses) {
    patterned_screen();
    const auto before = screen();
    {
        SavedWindow window(state().secondimage, {100, 100, 300, 200}, "no memory\n");
        EXPECT_FALSE(state().secondimage.empty());
        setfillstyle(SOLID_FILL, RED);
        bar(90, 90, 310, 210);  // drawing may stray outside; only the area comes back
        window.close();
        EXPECT_TRUE(state().secondimage.empty());
        window.close();  // a second close does nothing
    }
    // The bar reaches 10 pixels past the area on every side, so the change must still start at 90
    // and end at 210, and columns 90 to 99 must stay wholly red: closing may not put back more
    // than the area.
    const auto change = changed(before);
    EXPECT_EQ(change.left, 90);
    EXPECT_EQ(change.bottom, 210);
    EXPECT_EQ(not_colour(90, 90, 99, 210, RED), 0);
    const auto after = screen();
    for (int y = 100; y <= 200; ++y)
        for (int x = 100; x <= 300; ++x)
            ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
}

TEST_F(Window, SavedWindowRestoresItsAreaExactlyWhenControlUnwinds) {
    patterned_screen();
    const auto before = screen();
    const auto end = program_end_of([] {
        SavedWindow window(state().firstimage, {50, 60, 400, 300}, "no memory\n");
        // Clearing this small viewport blanks a spot outside the window. The full viewport is set
        // again afterwards because bar works in viewport coordinates and would otherwise be
        // shifted and clipped.
        setviewport(10, 10, 20, 20, 1);  // and any viewport in force
        clearviewport();
        setviewport(0, 0, getmaxx(), getmaxy(), 1);
        setfillstyle(SOLID_FILL, YELLOW);
        bar(50, 60, 400, 300);
        // The window is still open here and close is not called, so only its destructor, run as
        // control leaves the lambda, can restore the area.
        quarvel::end_program(0, "stop\n");
    });
    ASSERT_TRUE(end);
    // Everything inside the window is as it was; the stray clear outside stays.
    const auto change = changed(before);
    // The window starts at 50,60; a change that ends at 20,20 therefore leaves no differing pixel
    // inside it.
    EXPECT_EQ(change.left, 10);
    EXPECT_EQ(change.right, 20);
    EXPECT_EQ(change.bottom, 20);
    EXPECT_TRUE(state().firstimage.empty());
}

TEST_F(Window, AFailedSlotAllocationEndsTheProgramWithTheWindowsLine) {
    // The 101 by 101 window holds 10201 pixels and must not fit under this limit, while the 11 by
    // 11 one further down holds 121. TearDown lifts the limit again.
    quarvel::limit_slot_memory(1000);
    const auto end = program_end_of([] {
        SavedWindow window(state().thirdimage, {0, 0, 100, 100},
                           "Not enough memory for thirdimage(help) storage\n");
    });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status(), 0);
    EXPECT_FALSE(end->shown());
    EXPECT_EQ(end->line(), "Not enough memory for thirdimage(help) storage\n");
    // A small window still fits.
    SavedWindow small(state().thirdimage, {0, 0, 10, 10}, "x\n");
}

TEST_F(Window, AnAreaReachingBelowTheScreenIsSavedAndRestoredWhereVisible) {
    // SetUp has already opened a surface in the start layout, so that one is closed before the
    // 640x350 one is opened.
    closegraph();
    open_screen(0);
    patterned_screen();
    const auto before = screen();
    {
        // Rows run from 0 to 349 in this layout, so the bottom edge 350 lies one row below the
        // screen.
        SavedWindow window(state().thirdimage, {150, 220, 495, 350}, "x\n");
        quarvel::clear_area(window.area());  // the visible part only
        EXPECT_EQ(not_colour(150, 220, 495, 349, BLACK), 0);
        EXPECT_GT(not_colour(0, 0, 639, 219, BLACK), 0);  // not the whole screen
    }
    EXPECT_EQ(changed(before).count, 0);
}

TEST_F(Window, ScopedSettingsComeBack) {
    setviewport(5, 6, 200, 100, 0);
    settextstyle(TRIPLEX_FONT, VERT_DIR, USER_CHAR_SIZE);
    setusercharsize(5, 4, 7, 3);
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    {
        quarvel::ScopedViewport inner({10, 10, 50, 50});
        quarvel::ScopedTextStyle style;
        viewporttype v;
        getviewsettings(&v);
        EXPECT_EQ(v.left, 10);
        // The outer viewport was set with clipping off; the scoped one turns it on, and the 0 must
        // be back afterwards.
        EXPECT_EQ(v.clip, 1);
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        setusercharsize(1, 1, 1, 1);
    }
    viewporttype v;
    getviewsettings(&v);
    EXPECT_EQ(v.left, 5);
    EXPECT_EQ(v.right, 200);
    EXPECT_EQ(v.clip, 0);
    textsettingstype t;
    gettextsettings(&t);
    EXPECT_EQ(t.font, TRIPLEX_FONT);
    EXPECT_EQ(t.direction, VERT_DIR);
    EXPECT_EQ(t.charsize, USER_CHAR_SIZE);
    EXPECT_EQ(t.horiz, CENTER_TEXT);
    EXPECT_EQ(t.vert, BOTTOM_TEXT);
    int mx, dx, my, dy;
    quarvel::getusercharsize(&mx, &dx, &my, &dy);
    // Packs three factors into one number: 5, 4 and 7 give 500 + 40 + 7 = 547.
    EXPECT_EQ(mx * 100 + dx * 10 + my, 547);
    EXPECT_EQ(dy, 3);
}

// The tours' check: a window that leaves a change outside itself when it
// closes is recorded, whatever the other windows open around it do.
TEST_F(Window, TheAuditRecordsAWindowThatLeavesTheScreenChanged) {
    const Rect a{100, 100, 300, 200}, b{400, 100, 600, 200};
    const auto mark = [](const Rect& r) {
        setfillstyle(SOLID_FILL, RED);
        bar(r.left, r.top, r.right, r.bottom);
    };
    // Each row plays a scene and lists the windows the audit must record: the window's area, the
    // bounding box of the change and its pixel count, where 0 means that only a count above zero
    // is required.
    const struct {
        const char* scene;
        std::function<void()> play;
        std::vector<quarvel::UnrestoredWindow> recorded;
    } cases[] = {
        {"drawing inside",
         [&] {
             SavedWindow w(state().firstimage, a, "m\n");
             mark(a);
         },
         {}},
        {"drawing outside",
         [&] {
             SavedWindow w(state().firstimage, a, "m\n");
             // Edges are inclusive, so this is 10 by 10 pixels; the pattern holds no red, hence
             // all 100 count as changed.
             mark({10, 300, 19, 309});
         },
         {{a, {10, 300, 19, 309}, 100}}},
        {"an outer window drawn in while an inner one is open",
         [&] {
             SavedWindow outer(state().firstimage, a, "m\n");
             // The inner window is destroyed first, while the outer area is still red; that change
             // must not be charged to the inner one.
             SavedWindow inner(state().secondimage, b, "m\n");
             mark(a);
         },
         {}},
        {"closed out of order, apart",
         [&] {
             // A unique_ptr lets the first window close before the second, against the usual
             // reverse order of destruction.
             auto first = std::make_unique<SavedWindow>(state().firstimage, a, "m\n");
             SavedWindow second(state().secondimage, b, "m\n");
             mark(a);
             mark(b);
             first.reset();
         },
         {}},
        {"given back somewhere else",
         [&] {
             quarvel::save_area(state().firstimage, a, "m\n");
             mark(a);
             // Shifted by one column, the saved pixels land on 101 to 301 and column 100 stays
             // red, so the box runs from 100 to 301.
             quarvel::restore_area(state().firstimage, a.left + 1, a.top);
         },
         {{a, {100, 100, 301, 200}, 0}}},  // the count depends on the pattern
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        patterned_screen();
        quarvel::audit_windows(true);
        c.play();
        quarvel::audit_windows(false);
        const auto& recorded = quarvel::unrestored_windows();
        // The expected sizes 0, 1, 0, 0, 1 hold only if the records of one scene are gone when the
        // next is counted.
        ASSERT_EQ(recorded.size(), c.recorded.size());
        for (std::size_t k = 0; k < recorded.size(); ++k) {
            EXPECT_EQ(recorded[k].area, c.recorded[k].area);
            EXPECT_EQ(recorded[k].changed, c.recorded[k].changed);
            if (c.recorded[k].pixels) {
                EXPECT_EQ(recorded[k].pixels, c.recorded[k].pixels);
            }
            EXPECT_GT(recorded[k].pixels, 0);
        }
    }
}

TEST_F(Window, LayoutTablesFollowVgascreen) {
    use_vga_colour();
    constexpr quarvel::ByLayout<Rect> area{{1, 2, 3, 4}, {5, 6, 7, 8}};
    EXPECT_EQ(area.get(), (Rect{1, 2, 3, 4}));
    // Only the flag changes, no new surface is opened: get() has to consult vgascreen at every
    // call.
    state().vgascreen = 0;
    EXPECT_EQ(area.get(), (Rect{5, 6, 7, 8}));
}

}  // namespace

}  // namespace quarvel

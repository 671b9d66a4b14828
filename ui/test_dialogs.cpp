/*
 * Draws the windows around a test run, times the run and handles the memory-limitation question.
 * Most windows save the screen beneath them in an image slot of the program state and put it back
 * on closing, so an open and its close must be paired. The introduction and the time window share
 * the slot firstimage, hence the first must be closed before the second opens. Texts come from the
 * shared message buffer, which each window refills before drawing. The two clock readings bracket
 * the run, and timedifference turns them into result text.
 */
#include "ui/test_dialogs.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/owned_file.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/help_files.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/window.h"

namespace quarvel {

void crosshatch(int left, int top, int right, int bottom) {
    setfillstyle(XHATCH_FILL, state().prettycolors ? MAGENTA : DARKGRAY);
    bar(left, top, right, bottom);
    setfillstyle(EMPTY_FILL, BLACK);
}

void tint(int colour) {
    if (state().prettycolors) setcolor(colour);
}

namespace {

enum : int8_t { kHeadingsFile = 8, kIntroFile = 9 };
// Each number must be listed in the table of message files; read_message_file ends the program for
// one that is not.
enum : int8_t {
    kPastResultsMessages = 0,
    kTimeMessages = 17,
    kTestMessages = 20,
    kIntroMessages = 21,
    kMemoryMessages = 39,
};

// The background the last scrtest cleared the screen to.
int screen_background = BLACK;

// The lines of the block of `code` in help file `file`: the marker is "#"
// and the code's digit, "A" for 10.
std::vector<std::string> block_of(int8_t file, int16_t code) {
    // Code 9 looks for the marker "#9" and code 10 for "#A", since the marker has a single
    // character after its sign.
    const char digit =
        code < 10 ? static_cast<char>('0' + code) : static_cast<char>('A' + code - 10);
    const quarvel::ClosingScope closing(state().infile);
    openfile(file);
    return quarvel::read_help_block(state().infile, std::string{'#', digit});
}

// The test intro windows, by TestId.
constexpr ByLayout<Rect> kIntroAreas[] = {
    {{82, 135, 557, 405}, {92, 70, 548, 330}},   {{95, 145, 544, 380}, {105, 80, 535, 305}},
    {{115, 135, 524, 400}, {125, 70, 515, 325}}, {{65, 160, 574, 370}, {75, 95, 565, 295}},
    {{105, 160, 534, 370}, {115, 95, 525, 295}}, {{80, 160, 559, 370}, {90, 95, 550, 295}},
    {{80, 135, 559, 395}, {90, 70, 550, 320}},   {{120, 145, 519, 385}, {130, 80, 510, 310}},
};
// Further lines of a block are dropped; the tenth is drawn 20 + 25 * 9 = 245 pixels below the
// window's top.
constexpr int kIntroLines = 10;

constexpr ByLayout<Rect> kTimeArea{{400, 90, 600, 135}, {400, 50, 600, 95}};
// Where the progress bar runs.
constexpr ByLayout<Rect> kProgressStrip{{8, 83, 638, 87}, {8, 43, 638, 47}};
// 360 by 160 pixels in both layouts, which lets the message be drawn with one set of viewport
// coordinates.
constexpr ByLayout<Rect> kMessageArea{{140, 200, 500, 360}, {140, 140, 500, 300}};
// The memory-limitation window; its lines lie at the same heights below its
// top in both layouts.
constexpr ByLayout<Rect> kMemoryArea{{100, 200, 540, 360}, {140, 140, 500, 300}};

void bottom_strip() {
    quarvel::crosshatch(5, getmaxy() - 15, 634, getmaxy() - 2);
}

}  // namespace

int test_screen_background() {
    return screen_background;
}

// Paints from back to front: hatched page, frame and rules, heading, then the line for past
// results. It ends with left and top alignment and light grey, and leaves message file 0 in the
// buffer whatever the code.
void scrtest(int16_t code) {
    quarvel::full_screen_viewport();
    // Read before cleardevice, which fills the screen with this colour.
    screen_background = getbkcolor();
    cleardevice();
    setfillstyle(XHATCH_FILL, state().prettycolors ? MAGENTA : DARKGRAY);
    bar3d(0, 0, getmaxx(), getmaxy(), 0, 0);
    setfillstyle(EMPTY_FILL, BLACK);
    tint(YELLOW);
    rectangle(0, 0, getmaxx(), getmaxy());
    line(0, 40, getmaxx(), 40);
    // Only the 480-line layout has this second rule and the heading's further lines; the 350-line
    // layout shows just the heading's first line.
    if (state().vgascreen) line(0, 80, getmaxx(), 80);

    const std::vector<std::string> heading = block_of(kHeadingsFile, code);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    if (!heading.empty()) outtextxy(320, 17, heading[0].c_str());
    quarvel::small_font(3, 2);
    if (state().vgascreen)
        for (std::size_t i = 1; i < heading.size(); ++i)
            outtextxy(320, 20 + 15 * static_cast<int>(i), heading[i].c_str());

    quarvel::read_message_file(kPastResultsMessages);
    if (code == 8) {
        quarvel::draw_message_line(1, 180, 55);
        tint(LIGHTGREEN);
        outtextxy(400, 55, state().pastresultsfilename);
    }
    tint(LIGHTGRAY);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

void opentestintrowindow(int16_t code) {
    // The table has eight windows. Codes 8 to 10 have no introduction, and closing ignores them as
    // well, so firstimage stays untouched.
    if (code < 0 || code > 7) return;
    const Rect r = kIntroAreas[code].get();
    quarvel::read_message_file(kIntroMessages);
    tint(WHITE);
    quarvel::open_framed_window(state().firstimage, r,
                                "Not enough memory for testintrowindow storage\n");
    settextjustify(CENTER_TEXT, CENTER_TEXT);

    quarvel::small_font(3, 2);
    const std::vector<std::string> lines = block_of(kIntroFile, code);
    for (std::size_t i = 0; i < lines.size() && i < kIntroLines; ++i)
        outtextxy(r.middle_x(), r.top + 20 + 25 * static_cast<int>(i), lines[i].c_str());
    setusercharsize(1, 1, 1, 1);
    quarvel::draw_message_line(0, r.middle_x(), r.bottom - 10);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    quarvel::small_font(3, 2);
    quarvel::full_screen_viewport();
}

// Needs the code given at opening, because the restore position is looked up from it.
void closetestintrowindow(int16_t code) {
    if (code < 0 || code > 7) return;
    const Rect r = kIntroAreas[code].get();
    quarvel::restore_area(state().firstimage, r.left, r.top);
}

void opentimewindow() {
    const Rect r = kTimeArea.get();
    quarvel::read_message_file(kTimeMessages);
    tint(LIGHTBLUE);
    quarvel::open_framed_window(state().firstimage, r,
                                "Not enough memory for firstimage(time) storage\n");
    tint(YELLOW);
    {
        // The lines in the small font, left and top aligned, whatever the
        // caller's screen left (a reference run starts from a result screen).
        quarvel::ScopedViewport inside(r);
        quarvel::ScopedTextStyle style;
        settextjustify(LEFT_TEXT, TOP_TEXT);
        quarvel::small_font(3, 2);
        quarvel::draw_message_lines({{0, 10, 5}, {1, 10, 20}});
        tint(LIGHTGRAY);
        // The hour, minute and second go at x = 110, 140 and 170 of the window.
        starttime(110, 5);
    }
    quarvel::full_screen_viewport();
    // Its coordinates are those of the whole screen, so the viewport must be reset first.
    bottom_strip();
    // The progress bar runs over the page: what it covers comes back at the close.
    quarvel::save_area(state().ninthimage, kProgressStrip.get(),
                       "Not enough memory for ninthimage(time) storage\n");
}

Rect progress_strip() {
    return kProgressStrip.get();
}

void closetimewindow() {
    // The clock stops before any restoring, so the redrawing is not counted in the run's time.
    stoptime(0, 0);
    const Rect strip = kProgressStrip.get();
    quarvel::restore_area(state().ninthimage, strip.left, strip.top);
    quarvel::restore_area(state().firstimage, kTimeArea.get().left, kTimeArea.get().top);
}

namespace {

// The calendar time now, and the time of day it gives.
std::time_t clock_reading(TimeOfDay& day) {
    const std::time_t now = calendar_time();
    const std::tm local = local_time(now);
    day.hour = static_cast<uint8_t>(local.tm_hour);
    day.minute = static_cast<uint8_t>(local.tm_min);
    day.second = static_cast<uint8_t>(local.tm_sec);
    // The remainder leaves the part within the current second: 4523 hundredths give 23.
    day.hundredths = static_cast<uint8_t>(time_of_day_hundredths() % 100);
    return now;
}

}  // namespace

// Keeps two forms of the start: whole seconds in time00 for the later subtraction, and the time of
// day in time0 for display.
void starttime(int16_t x, int16_t y) {
    state().time00 = static_cast<int32_t>(clock_reading(state().time0));
    const int parts[] = {state().time0.hour, state().time0.minute, state().time0.second};
    for (int i = 0; i < 3; ++i) {
        char text[8];
        // No leading zeros: five past nine and seven seconds appears as "9:", "5:" and "7".
        std::snprintf(text, sizeof text, i < 2 ? "%d:" : "%d", parts[i]);
        outtextxy(x + 30 * i, y, text);
    }
}

void stoptime(int16_t /*x*/, int16_t /*y*/) {
    state().time11 = static_cast<int32_t>(clock_reading(state().time1));
}

// Valid only after both starttime and stoptime. The difference is taken as a double, in whole
// seconds.
void timedifference() {
    state().tused = static_cast<double>(state().time11) - state().time00;
    std::snprintf(fields().str0, sizeof fields().str0, "%.10g", state().tused);
    if (state().tused > 59)
        std::snprintf(fields().str00, sizeof fields().str00, "%.0f",
                      std::floor(state().tused / 60));
    else
        fields().str00[0] = '\0';
}

void opentestmessagewindow(int16_t code) {
    const Rect r = kMessageArea.get();
    quarvel::read_message_file(kTestMessages);
    quarvel::save_area(state().secondimage, r, "Not enough memory for testmessage storage\n");
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    quarvel::clear_area(r);
    // Here only an outer frame is drawn, and testmessage must be called later to fill it.
    if (code == 5 || (code == 6 && state().destest == 0)) {
        quarvel::ScopedViewport inside(r);
        tint(WHITE);
        quarvel::double_frame({0, 0, 360, 160});
    } else {
        testmessage();
    }
    quarvel::small_font(3, 2);
    quarvel::full_screen_viewport();
    settextjustify(LEFT_TEXT, TOP_TEXT);
    // show_progress sets no fill of its own, so this red serves the bar unless use_fill changes
    // it.
    if (state().prettycolors == 1) setfillstyle(SOLID_FILL, RED);
}

void closetestmessagewindow() {
    quarvel::restore_area(state().secondimage, kMessageArea.get().left, kMessageArea.get().top);
}

void testmessage() {
    const bool pretty = state().prettycolors != 0;
    // Read again here because a late call may find other lines in the buffer, such as those
    // memorylimitationmessage loaded.
    quarvel::read_message_file(kTestMessages);
    {
        quarvel::ScopedViewport inside(kMessageArea.get());
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        // The coloured areas go down before frames and text, which they would otherwise cover:
        // green to row 45, then a black gap of rows 46 to 49.
        if (pretty) {
            setfillstyle(EMPTY_FILL, BLACK);
            bar(0, 46, 360, 49);
            setfillstyle(SOLID_FILL, GREEN);
            bar(0, 0, 360, 45);
        }
        tint(WHITE);
        quarvel::double_frame({0, 0, 360, 45});
        quarvel::small_font(3, 2);
        quarvel::draw_message_line(0, 180, 23);
        if (pretty) {
            setfillstyle(SOLID_FILL, RED);
            bar(0, 50, 360, 160);
        }
        quarvel::double_frame({0, 50, 360, 160});
        quarvel::draw_message_line(1, 180, 70);
        // The two boxes are filled black in both colour variants.
        setfillstyle(SOLID_FILL, BLACK);
        setusercharsize(1, 1, 1, 1);
        for (int box = 0; box < 2; ++box) {
            // The boxes start at rows 90 and 120, each 20 high, with their text centred on rows
            // 100 and 130.
            const int top = 90 + 30 * box;
            bar3d(30, top, 330, top + 20, 0, 0);
            quarvel::draw_message_line(2 + box, 180, top + 10);
        }
        quarvel::small_font(3, 2);
    }
    setfillstyle(SOLID_FILL, RED);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    quarvel::full_screen_viewport();
}

// The caller learns the choice from returntomenu and finishedprogram, since the result is 1 for
// each key.
int memorylimitationmessage(int8_t fflag) {
    const Rect r = kMemoryArea.get();
    // 1 Esc, 2 Space, 3 Alt-X.
    int answer = 0;
    {
        // The block around this object sets how long the window stays up; it closes at the block's
        // end, whichever key ended the wait.
        quarvel::SavedWindow window(state().thirdimage, r,
                                    "Not enough memory for thirdimage(time) storage\n");
        quarvel::clear_area(r);
        tint(WHITE);
        quarvel::double_frame(r);
        quarvel::read_message_file(kMemoryMessages);
        const int mid = getmaxx() / 2;
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        quarvel::small_font(3, 2);
        for (int i = 0; i < 3; ++i) quarvel::draw_message_line(i, mid, r.top + 20 + 20 * i);
        const std::string bits = std::to_string(state().n);
        outtextxy(mid, r.top + 85, bits.c_str());
        setusercharsize(1, 1, 1, 1);
        // These columns are fixed, not taken from the window: both boxes centre on 319.5, matching
        // mid = 639 / 2 = 319, and fit inside either layout's window.
        rectangle(235, r.top + 127, 404, r.top + 139);
        rectangle(200, r.top + 143, 439, r.top + 155);
        quarvel::draw_message_lines({{3, mid, r.top + 132}, {4, mid, r.top + 148}});
        quarvel::small_font(3, 2);
        settextjustify(LEFT_TEXT, TOP_TEXT);

        KeyWait wait("memorylimitationmessage");
        // Keys other than Esc, Space and Alt-X leave answer at 0 and the wait goes on.
        while (answer == 0) {
            const Key k = read_key();
            if (k == Key::Esc) {
                state().returntomenu = 1;
                answer = 1;
            } else if (k == Key::Space) {
                answer = 2;
            } else if (k == Key::AltX) {
                state().finishedprogram = 1;
                answer = 3;
            }
        }
    }
    // Must come after the block: this window covers the whole test message area, so restoring it
    // later would wipe the message out.
    if (answer == 2 && fflag == 0) testmessage();
    return 1;
}

}  // namespace quarvel

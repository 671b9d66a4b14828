/*
 * Draws the intro page and the data-file page and hands the main page to run_main_page, with
 * scrintro choosing by number. Positions come from one table per page with an entry for each
 * layout, and texts from the display file, a message file and kCredits. The data-file page first
 * shows its information screens, then redraws its lower box for the names, and returns early when
 * a wait has set finishedprogram. Drawing depends on the current colour, font, justification and
 * viewport, so the order of calls matters.
 */
#include "shell/pages.h"

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/owned_file.h"
#include "results/curves.h"
#include "shell/main_menu.h"
#include "shell/page_helpers.h"
#include "state/program_state.h"
#include "ui/help_files.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

const Credits kCredits{{"Quarvel Randomness", "Testing Group"},
                       "Quarvel Cipher Workbench",
                       "Quarvel Free Software Project",
                       "the volunteer time of Quarvel contributors",
                       "Copyright (c) the Quarvel project contributors"};

namespace {

constexpr int8_t kDisplayFile = 2;
constexpr int8_t kPageMessages = 23;

// A character size as the two fractions setusercharsize takes, width mx/dx and height my/dy: {3,
// 2, 3, 2} is one and a half times the font's size both ways.
struct Size {
    int mx, dx, my, dy;
};

void user_size(const Size& s) {
    setusercharsize(s.mx, s.dx, s.my, s.dy);
}

// The lines of block `code` of the display file for this layout.
std::vector<std::string> display_block(int code) {
    // The mark keeps the two layouts' blocks apart in one file: block 3 is asked for as "#3" at
    // 640x480 and as "@3" at 640x350. The code becomes a single digit, so it must stay within 0 to
    // 9.
    const char mark = state().vgascreen ? '#' : '@';
    // The return value is built before this scope ends, so the file is still open while the block
    // is read.
    const ClosingScope closing(state().infile);
    openfile(kDisplayFile);
    return read_help_block(state().infile, std::string{mark, static_cast<char>('0' + code)}, mark);
}

// The y values count from the top of the screen, except title_y, which like title_x counts from
// the corner of lower_view.
struct IntroLayout {
    Rect upper, lower;
    Size credit;
    int group_y[2], school_y, university_y;
    bool grant;  // the grant line and its connecting words
    Size words;
    int and_the_y, from_the_y;
    Rect lower_view;
    Size title;
    int title_lines, title_x, title_y, title_dy;
    Rect band;
};
// The 640x480 entry comes first, then 640x350, which leaves out the grant line and shows two title
// lines instead of four.
constexpr ByLayout<IntroLayout> kIntro{{{15, 20, 624, 324},
                                        {15, 374, 624, 459},
                                        {3, 2, 3, 2},
                                        {60, 105},
                                        179,
                                        244,
                                        true,
                                        {3, 2, 3, 2},
                                        145,
                                        218,
                                        {18, 377, 621, 462},
                                        {21, 8, 21, 8},
                                        4,
                                        315,
                                        30,
                                        28,
                                        {15, 339, 624, 359}},
                                       {{15, 25, 624, 219},
                                        {15, 259, 624, 325},
                                        {5, 4, 5, 4},
                                        {55, 95},
                                        146,
                                        191,
                                        false,
                                        {5, 4, 5, 4},
                                        121,
                                        174,
                                        {18, 262, 621, 322},
                                        {5, 2, 2, 1},
                                        2,
                                        302,
                                        22,
                                        20,
                                        {15, 230, 624, 250}}};

void intro_page() {
    const IntroLayout& layout = kIntro.get();
    const int maxx = getmaxx(), maxy = getmaxy();
    cleardevice();
    page_background();
    setcolor(state().prettycolors ? LIGHTRED : WHITE);
    page_fill(BROWN);
    // The hatch covers the whole screen first, and the two boxes are then cleared out of it. The
    // red rectangle further down goes over the outline that bar3d draws here, so it has to come
    // later.
    bar3d(0, 0, maxx, maxy, 0, 0);
    clear_area(layout.upper);
    double_frame(layout.upper);
    tint(RED);
    rectangle(0, 0, maxx, maxy);
    clear_area(layout.lower);
    double_frame(layout.lower);

    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    user_size(layout.credit);
    tint(LIGHTGREEN);
    outtextxy(320, layout.group_y[0], kCredits.group[0]);
    outtextxy(320, layout.group_y[1], kCredits.group[1]);
    tint(LIGHTCYAN);
    outtextxy(320, layout.school_y, kCredits.school);
    tint(LIGHTBLUE);
    setusercharsize(1, 1, 1, 1);
    outtextxy(320, layout.university_y, kCredits.university);
    if (layout.grant) {
        setusercharsize(23, 32, 3, 4);
        outtextxy(320, 297, kCredits.grant);
    }
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    user_size(layout.words);
    tint(LIGHTGRAY);
    outtextxy(320, 35, "The");
    outtextxy(320, layout.and_the_y, "and the");
    outtextxy(320, layout.from_the_y, "from the");
    if (layout.grant) outtextxy(320, 274, "supported under");

    {
        // Coordinates in this block count from the view's corner: at 640x480 the word "present" is
        // centred at x = 18 + 302 = 320 and y = 377 + 8 = 385.
        ScopedViewport lower(layout.lower_view);
        outtextxy(302, 8, "present");
        user_size(layout.title);
        const std::vector<std::string> title = display_block(0);
        // Both limits are needed: the layout has room for title_lines lines, and the block may
        // hold fewer. At 640x480 the lines are centred at y = 30, 58, 86 and 114 in the view.
        for (int i = 0; i < layout.title_lines && i < static_cast<int>(title.size()); ++i)
            outtextxy(layout.title_x, layout.title_y + layout.title_dy * i, title[i].c_str());
    }

    outlined_empty_bar({150, maxy - 17, 490, maxy - 3});
    centred_small_text(324, maxy - 11, "SPACE BAR ... continue          ALT-X ... eXit program");
    tint(BROWN);
    outlined_empty_bar({130, 3, 510, 17});
    tint(CYAN);
    outtextxy(320, 9, kCredits.copyright);

    settextjustify(LEFT_TEXT, TOP_TEXT);
    tint(LIGHTGRAY);
    // The band runs in the hatched gap between the boxes: at 640x480 the upper box ends at 324,
    // the band takes 339 to 359 and the lower box starts at 374.
    band_until(layout.band, {key::Space}, "scrintro(100)");
}

// curve_notes hold a message line with its x and y on the full screen, while prompt_y counts from
// the top of prompt_view. screens_view must end above the prompt, because it is cleared for each
// information screen: at 640x480 it ends at 253, and the prompt's bar starts at 23 + 232 = 255.
struct DataPageLayout {
    Rect upper, lower;
    Size lines_size;
    MessageAt curve_notes[4];
    int normal_axis, chi_axis;
    Rect prompt_view;
    int prompt_y;
    Rect screens_view;
    Rect prompt_strip;
    int names_title_y;
    Rect names_view;
    Rect band;
};
constexpr ByLayout<DataPageLayout> kDataPage{
    {{15, 20, 624, 274},
     {15, 324, 624, 459},
     {3, 2, 3, 2},
     {{0, 53, 335}, {1, 53, 350}, {2, 355, 410}, {3, 355, 425}},
     440,
     400,
     {18, 23, 621, 270},
     237,
     {18, 23, 621, 253},
     {30, 251, 609, 269},
     387,
     {18, 327, 621, 456},
     {15, 289, 624, 309}},
    {{15, 25, 624, 199},
     {15, 219, 624, 325},
     {5, 4, 5, 4},
     {{0, 53, 227}, {1, 53, 240}, {2, 355, 292}, {3, 355, 305}},
     315,
     290,
     {18, 28, 621, 196},
     160,
     {18, 28, 621, 181},
     {20, 181, 619, 195},
     277,
     {18, 242, 621, 322},
     {15, 209, 624, 229}}};
// The time one information screen stays up when timedelay is set, counted in polls.
constexpr int32_t kScreenPolls = 60000;
constexpr int kScreens = 6;

// The information screens one after another, 1 ... 6 and again, each for a
// number of polls, until Space or Alt-X; Enter goes to the next one.
void information_screens() {
    KeyWait wait("scrintro(101)");
    // j runs from 0 to 5 and wraps, so display gets 1 to 6 and then 1 again.
    for (int j = 0;; j = (j + 1) % kScreens) {
        clearviewport();
        display(static_cast<int8_t>(j + 1));
        bool stop = false;
        if (state().timedelay) {
            // poll adds up what the waits have used, so an ignored key does not start the time
            // afresh: if it comes after 20000 polls, the next wait is for the remaining 40000.
            for (int32_t poll = 0; poll < kScreenPolls;) {
                const PollsWaited waited = wait_polls(kScreenPolls - poll);
                poll += waited.polls;
                if (!waited.key) continue;
                const Key k = read_key();
                // Leaves only the polling loop; with stop still false the outer loop goes on to
                // the next screen, just as when the polls run out.
                if (k == Key::Enter) break;
                if (k == Key::Space) {
                    stop = true;
                    break;
                }
                if (k == Key::AltX) {
                    state().finishedprogram = 1;
                    break;
                }
            }
        } else {
            // Without timedelay, display has already waited and left the key in keyhit. Enter
            // leaves stop false and so brings the next screen.
            stop = state().keyhit == key::Space;
        }
        if (stop || state().finishedprogram) return;
    }
}

void data_file_page() {
    const DataPageLayout& layout = kDataPage.get();
    const int maxx = getmaxx(), maxy = getmaxy();
    cleardevice();
    page_background();
    setcolor(state().prettycolors ? LIGHTRED : WHITE);
    page_fill(GREEN);
    bar3d(0, 0, maxx, maxy, 0, 0);
    for (const Rect& box : {layout.upper, layout.lower}) {
        clear_area(box);
        double_frame(box);
    }
    tint(RED);
    rectangle(0, 0, maxx, maxy);

    read_message_file(kPageMessages);
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    user_size(layout.lines_size);
    const MessageAt* notes = layout.curve_notes;
    tint(LIGHTMAGENTA);
    draw_message_lines({notes[0], notes[1]});
    tint(LIGHTBLUE);
    normalcurve(180, 35, static_cast<int16_t>(layout.normal_axis), 5000);
    tint(LIGHTGREEN);
    draw_message_lines({notes[2], notes[3]});
    tint(LIGHTBLUE);
    chisquarecurve(10, static_cast<int16_t>(layout.chi_axis), 50, 330, 250);

    setusercharsize(1, 1, 1, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    {
        ScopedViewport prompt(layout.prompt_view);
        tint(LIGHTGRAY);
        if (state().vgascreen) outlined_empty_bar({60, 232, 561, 246});
        draw_message_line(state().displayscreens ? 4 : 5, 302, layout.prompt_y);
    }
    // display draws its lines in the current colour, so the colour has to be set before the first
    // screen.
    tint(LIGHTCYAN);
    {
        ScopedViewport screens(layout.screens_view);
        if (state().displayscreens)
            information_screens();
        else
            display(0);
    }
    full_screen_viewport();
    // After Alt-X the lower box is not redrawn for the names.
    if (state().finishedprogram) return;

    clear_area(layout.prompt_strip);
    if (state().vgascreen) {
        // Clears three pixels inside the lower box's edges, so its double frame stays.
        clear_area({18, 327, 621, 456});
    } else {
        // Here the lower box is drawn anew with its top moved from 219 down to 239. The hatch goes
        // over the old box first, which opens a gap below the upper box's bottom at 199 for the
        // band at 209 to 229.
        page_pattern({15, 219, 624, 325}, GREEN);
        tint(RED);
        clear_area({15, 239, 624, 325});
        double_frame({15, 239, 624, 325});
        tint(CYAN);
    }

    read_message_file(kPageMessages);
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setusercharsize(2, 1, 2, 1);
    tint(CYAN);
    draw_message_line(6, 320, layout.names_title_y);
    tint(LIGHTGRAY);
    outlined_empty_bar({250, maxy - 17, 390, maxy - 3});
    centred_small_text(maxx / 2, maxy - 11, message_line(7).c_str());
    settextjustify(LEFT_TEXT, TOP_TEXT);
    // The page rests here with its heading until Space; the texts for entering the names appear
    // only afterwards.
    band_until(layout.band, {key::Space}, "scrintro(101)");
    if (state().finishedprogram) return;

    // The new bar spans 190 to 450 and the old one 250 to 390, so clearing the wider area removes
    // the old outline before message 8 is written.
    clear_area({190, maxy - 17, 450, maxy - 3});
    tint(LIGHTGRAY);
    rectangle(190, maxy - 17, 450, maxy - 3);
    read_message_file(kPageMessages);
    centred_small_text(maxx / 2, maxy - 11, message_line(8).c_str());

    {
        ScopedViewport names(layout.names_view);
        clearviewport();
        settextjustify(LEFT_TEXT, TOP_TEXT);
        small_font(3, 2);
        if (state().vgascreen) {
            draw_message_line(9, 18, 19);
            small_font(1, 1);
            draw_message_line(11, 100, 23);
        } else {
            draw_message_lines({{9, 18, 14}, {10, 18, 43}});
            small_font(1, 1);
            draw_message_lines({{11, 100, 18}, {12, 130, 47}});
        }
    }
    // Font, colour and the full-screen viewport are left like this on return, and the page loop
    // calls getfilesinfo straight afterwards.
    small_font(3, 2);
    tint(CYAN);
    full_screen_viewport();
}

}  // namespace

void display(int8_t code) {
    const bool vga = state().vgascreen != 0;
    // The caller must have set the viewport: x = 302 counts from its left edge, which at 18 puts
    // the lines' centre at 320 on the screen.
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    if (vga)
        setusercharsize(3, 2, 1, 1);
    else
        setusercharsize(5, 4, 1, 1);
    const std::vector<std::string> lines = display_block(code);
    // The most lines the view has room for; further lines of the block are not drawn. At 640x480
    // the six are centred at y = 30, 70 and so on to 230, at 640x350 the four at 20 to 125.
    const int most = vga ? 6 : 4;
    for (int i = 0; i < most && i < static_cast<int>(lines.size()); ++i)
        outtextxy(302, vga ? 30 + 40 * i : 20 + 35 * i, lines[i].c_str());
    tint(LIGHTCYAN);
    // Enter is accepted only when there are several screens to step through; the single screen 0
    // ends on Space or Alt-X.
    if (!state().timedelay) {
        if (state().displayscreens)
            band_until(kDataPage.get().band, {key::Enter, key::Space}, "display");
        else
            band_until(kDataPage.get().band, {key::Space}, "display");
        const Rect view = vga ? Rect{18, 23, 621, 253} : Rect{18, 28, 621, 151};
        // band_until returns with the full-screen viewport. Without a smaller one set here, the
        // clearviewport before the next information screen would wipe the whole page.
        setviewport(view.left, view.top, view.right, view.bottom, 1);
    }
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
}

// Any other number draws nothing and leaves keyhit and finishedprogram as they were.
void scrintro(int16_t num) {
    switch (num) {
        case 100:
            quarvel::intro_page();
            break;
        case 101:
            quarvel::data_file_page();
            break;
        case 102:
            quarvel::run_main_page();
            break;
        default:
            break;
    }
}

}  // namespace quarvel

#include "assessment_screens/assessment_screens.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "assessment/assessment.h"
#include "assessment_screens/assessment_menu.h"
#include "assessment_screens/assessment_windows.h"
#include "assessment_screens/complexity_collection.h"
#include "assessment_screens/fisher_check.h"
#include "engine/test_table.h"
#include "platform/graphics.h"
#include "state/program_state.h"
#include "ui/chooser.h"
#include "ui/help_windows.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/menu_loop.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr int8_t kMenuTexts = 16;    // entries: lines 6 and 7
constexpr int8_t kLegendTexts = 15;  // the key legend of the menus
constexpr int8_t kChooserTexts = 19;
constexpr int kFirstEntryLine = 6;
constexpr int kEntries = 2;
constexpr int8_t kFirstHelp = 96;

constexpr int16_t kMenuX = 20;
constexpr ByLayout<int16_t> kMenuY{380, 200};

constexpr Rect kChooserFrame{60, 160, 579, 220};
constexpr const char* kEntryFailure = "Not enough memory for the assessment page storage\n";
constexpr const char* kChooserFailure =
    "Not enough memory for secondimage(displaycomment0) storage\n";

constexpr auto kSequenceComplexity = static_cast<int16_t>(TestId::SequenceComplexity);

// The retrieval's test, whose collection is the one current.
int16_t retrieved_test = 0;

// The fast track's probabilities of TestId i (none for the Sequence
// Complexity test, whose collection is sc).
const std::vector<float>& fast_track_probabilities(int16_t i) {
    static const std::vector<float> none;
    std::vector<float>* arrays[] = {&state().fr, &state().bn, &state().cp, &state().pk,
                                    &state().rn, nullptr,     &state().lc, &state().un};
    return i >= 0 && i < kTestCount && arrays[i] ? *arrays[i] : none;
}

// Makes TestId i's collection current and computes its figures. Fisher's sum
// is taken over the probabilities in ascending order, as quarvel-batch
// --assess takes it, with the same double-precision tail, so the two agree
// digit for digit.
void make_current(int16_t i, int8_t fflag) {
    if (fflag) state().rs = fast_track_probabilities(i);
    if (i == kSequenceComplexity) {
        current_assessment = Assessment{};
        current_assessment.N = static_cast<int32_t>(state().sc.size());
        return;
    }
    state().last_testresult_number = static_cast<int16_t>(state().rs.size() - 1);
    std::vector<float> ascending = state().rs;
    std::sort(ascending.begin(), ascending.end());
    current_assessment = assess(ascending, FisherTail::Precise);
}

void bottom_line_pattern() {
    const int maxy = getmaxy();
    paint_assessment_area({5, maxy - 15, 634, maxy - 2});
}

// The key legend of the menu on the bottom line, with the arrow glyphs.
void menu_legend() {
    const int maxy = getmaxy();
    draw_key_bar({5, maxy - 15, 634, maxy - 2}, kLegendTexts, 0, maxy - 10, CENTER_TEXT);
    ScopedTextStyle style;
    const char arrows[] = {24, ' ', 25, 0};
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(100, maxy - 8, arrows);
}

void draw_entry(int16_t y1, int k, bool highlighted) {
    const int top = y1 + 30 * k;
    if (highlighted)
        setfillstyle(state().prettycolors ? INTERLEAVE_FILL : SOLID_FILL, MAGENTA);
    else
        setfillstyle(EMPTY_FILL, BLACK);
    bar3d(kMenuX, top, kMenuX + 180, top + 25, 0, 0);
    setfillstyle(EMPTY_FILL, BLACK);
    small_font(3, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    draw_message_line(kFirstEntryLine + k, kMenuX + 10, top + 5);
}

// The test whose results an entry shows: the fast track asks; -1 when the
// chooser ended with Esc or Alt-X.
int16_t chosen_test(int8_t fflag) {
    if (!fflag) return retrieved_test;
    const int16_t t = makeachoicewindow();
    if (state().finishedprogram || state().returntomenu) return -1;
    make_current(t, fflag);
    return t;
}

// Waits for Esc or Alt-X; Alt-X sets finishedprogram.
void wait_for_leave() {
    if (getescapeoraltxkey() == 2) state().finishedprogram = 1;
}

// The complexity view for either entry.
void complexity_entry(int8_t fflag) {
    display_N_and_n(kSequenceComplexity, fflag);
    show_complexity_collection(state().sc);
    wait_for_leave();
    clear_complexity_collection();
    clear_display_N_and_n(kSequenceComplexity);
}

void counts_entry(int16_t t, int8_t fflag) {
    display_N_and_n(t, fflag);
    display_counts_and_proportions_f(t);
    // At 640x350 the comments cover the counts: they wait for the space bar.
    if (!state().vgascreen) {
        draw_key_help_bar(kCommentKeysLine);
        const int8_t key = getescapeoraltxorspacebarkey();
        draw_key_help_bar();
        if (key != 2) {
            if (key == 3) state().finishedprogram = 1;
            clear_display_counts_and_proport();
            clear_display_N_and_n(t);
            return;
        }
    }
    const int16_t sample = sample_size_comment(current_assessment);
    if (sample >= 0) displaycomment0(sample, t);
    displaycomment1(proportion_comment(current_assessment), t);
    wait_for_leave();
    cleardisplaycomment1();
    if (sample >= 0) cleardisplaycomment0();
    clear_display_counts_and_proport();
    clear_display_N_and_n(t);
}

void fisher_entry(int16_t t) {
    partE(t);
    displaycomment2();
    wait_for_leave();
    cleardisplaycomment2();
    clear_chi_or_norm_graph();
}

// A test without results (every file of the fast track failed it): N = 0 and
// the note, in either entry.
void no_results_entry(int16_t t, int8_t fflag) {
    display_N_and_n(t, fflag);
    display_no_results();
    wait_for_leave();
    clear_display_counts_and_proport();
    clear_display_N_and_n(t);
}

// Entry k of the menu; true when the assessment is to end.
bool run_entry(int k, int8_t fflag) {
    const int16_t t = chosen_test(fflag);
    if (t < 0) return true;
    doheader(fflag);
    {
        // The entry's screens cover parts of the menu: the page comes back whole.
        ImageSlot page;
        const SavedWindow whole(page, {0, 0, getmaxx(), getmaxy()}, kEntryFailure);
        if (current_assessment.N == 0)
            no_results_entry(t, fflag);
        else if (t == kSequenceComplexity)
            complexity_entry(fflag);
        else if (k == 0)
            counts_entry(t, fflag);
        else
            fisher_entry(t);
    }
    clearheader();
    return state().finishedprogram != 0;
}

}  // namespace

void menuanswer(int16_t x1, int16_t y1, int16_t nentries) {
    bottom_line_pattern();
    full_screen_viewport();
    tint(YELLOW);
    rectangle(0, 0, getmaxx(), getmaxy());
    tint(WHITE);
    setfillstyle(state().prettycolors ? SOLID_FILL : EMPTY_FILL, GREEN);
    bar3d(x1 - 5, y1 - 5, 205, y1 + 30 * nentries, 0, 0);
    read_message_file(kMenuTexts);
    for (int k = 0; k < nentries; ++k) draw_entry(y1, k, false);
    menu_legend();
}

void clear_bottom_message() {
    bottom_line_pattern();
}

int16_t makeachoicewindow() {
    const Rect& r = kChooserFrame;
    const Rect saved{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
    SavedWindow window(state().secondimage, saved, kChooserFailure);
    clear_area(saved);
    tint(BROWN);
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(saved.left, saved.top, saved.right, saved.bottom, 0, 0);
    rectangle(r.left, r.top, r.right, r.bottom);
    read_message_file(kChooserTexts);
    small_font(3, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    tint(WHITE);
    draw_message_line(12, 70, 180);
    // The chooser paints on blue in yellow; the screens go on in their own colours.
    const int background = getbkcolor(), colour = getcolor();
    const int16_t t = makeachoice(10, 310, 180);
    setbkcolor(background);
    setcolor(colour);
    return t;
}

void chooseanswer(int8_t fflag) {
    state().returntomenu = 0;
    state().finishedprogram = 0;
    const int16_t y1 = kMenuY.get();
    setbkcolor(state().prettycolors ? BLUE : BLACK);
    setcolor(WHITE);
    menuanswer(kMenuX, y1, kEntries);
    const MenuLoop menu{kEntries,
                        [y1](int k, bool highlighted) {
                            read_message_file(kMenuTexts);
                            draw_entry(y1, k, highlighted);
                        },
                        [y1, fflag](int current) {
                            clear_bottom_message();
                            if (run_entry(current, fflag)) return EntryRun::Leave;
                            // The menu's legend was cleared for the entry.
                            menuanswer(kMenuX, y1, kEntries);
                            return EntryRun::Redrawn;
                        },
                        [](int current) {
                            // The bottom line is painted first: help window 97 reaches it.
                            clear_bottom_message();
                            openhelp(static_cast<int8_t>(kFirstHelp + current));
                            getescapekey();
                            closehelp(static_cast<int8_t>(kFirstHelp + current));
                            menu_legend();
                        }};
    if (run_menu(menu, "the assessment menu") == MenuEnd::Esc) state().returntomenu = 1;
}

void dorepeatedtestsassessment(int8_t i, int8_t fflag) {
    retrieved_test = i;
    make_current(i, fflag);
    chooseanswer(fflag);
}

}  // namespace quarvel

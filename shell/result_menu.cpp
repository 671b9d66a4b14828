/*
 * Runs the result menu: draws its panel, lets run_menu handle the keys through callbacks, and
 * carries out or explains the chosen entry. menu_of selects a table of five or six entries by
 * test, and the position in that table ties a label to its action. The key legend on the bottom
 * line is removed before an action or help opens and drawn again when the menu goes on, with
 * saving as the exception. choose wraps this in a closing prompt from which M reopens the menu.
 * finishedprogram and returntomenu in state() cut the sequence short.
 */
#include "shell/result_menu.h"

#include "archive/save_windows.h"
#include "archive/saving.h"
#include "engine/test_table.h"
#include "platform/graphics.h"
#include "results/change_point_graph.h"
#include "results/chi_square_results.h"
#include "results/complexity_graph.h"
#include "results/interpretation.h"
#include "results/jump_screens.h"
#include "results/normal_curve_results.h"
#include "results/numeric_windows.h"
#include "shell/menu_drawing.h"
#include "shell/page_helpers.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/help_windows.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/menu_loop.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr int kMenuX = 20;
constexpr int8_t kLegendMessages = 15;

enum class Entry { Graphical, Numerical, Interpretation, JumpScreens, Reference, Save };

// Entry i is labelled with line i of the message file, and line nentries is the closing prompt, so
// adding an entry moves the prompt's line too. nentries is the real length: with five entries the
// sixth array element is merely zero-filled and reads as Graphical.
struct ResultMenu {
    int nentries;
    ByLayout<int> top;  // 640x350: high enough for the entries to clear the key legend
    int8_t labels;      // message file of the entry labels and the closing prompt
    Entry entries[6];
};
constexpr ResultMenu kFiveEntries{
    5,
    {280, 170},
    16,
    {Entry::Graphical, Entry::Numerical, Entry::Interpretation, Entry::Reference, Entry::Save}};
// The sixth entry fits because the menu starts higher at 640x480: its last entry is at 250 + 5 x
// 30 = 400, as is the last of five at 280 + 4 x 30. At 640x350 the panel ends at 170 + 6 x 27 =
// 332, just above the legend's bar at 349 - 15 = 334.
constexpr ResultMenu kLinearComplexity{6,
                                       {250, 170},
                                       81,
                                       {Entry::Graphical, Entry::Numerical, Entry::Interpretation,
                                        Entry::JumpScreens, Entry::Reference, Entry::Save}};

const ResultMenu& menu_of(int16_t currenttest) {
    return currenttest == static_cast<int16_t>(TestId::LinearComplexity) ? kLinearComplexity
                                                                         : kFiveEntries;
}

// The help of an entry until Esc.
void entry_help(Entry entry, int16_t currenttest) {
    // Help codes count from 1 while tests count from 0. Opening and closing must get the same
    // code.
    const int8_t code = static_cast<int8_t>(currenttest + 1);
    // The legend is taken away before the help opens, so that closing the
    // help gives back the page as it was then.
    clearmenuescape();
    switch (entry) {
        case Entry::Graphical:
            openhelpgraphicalresult(code);
            getescapekey();
            closehelpgraphicalresult(code);
            break;
        case Entry::JumpScreens:
            openhelpjumpscreens();
            getescapekey();
            closehelpjumpscreens();
            break;
        case Entry::Numerical:
            openhelpnumericalresult(code);
            getescapekey();
            closehelpnumericalresult(code);
            break;
        case Entry::Interpretation:
            openhelpinterpretation(code);
            getescapekey();
            closehelpinterpretation(code);
            break;
        case Entry::Reference:
            openhelpDES();
            getescapekey();
            closehelpDES();
            break;
        case Entry::Save:
            openhelppastresults();
            getescapekey();
            closehelppastresults();
            break;
    }
    // The restored page has no legend, so it is drawn again only after the help is closed.
    menuescape();
}

// The picture of each test's graphical result, in TestId order.
enum class Picture { NormalCurve, ChangePoint, ChiSquare, Complexity };
// Indexed directly by currenttest, which must therefore lie between 0 and kTestCount - 1. If a
// test is added without a picture here, its element is zero-filled and becomes NormalCurve.
constexpr Picture kPictures[kTestCount] = {
    Picture::NormalCurve, Picture::NormalCurve, Picture::ChangePoint, Picture::ChiSquare,
    Picture::ChiSquare,   Picture::Complexity,  Picture::NormalCurve, Picture::NormalCurve};

struct PicturePlace {
    int16_t mu, xaxis;          // the normal curve's centre and axis
    int16_t chgpt_y1, sqcx_y1;  // the tops of the change point and complexity bars
};
constexpr ByLayout<PicturePlace> kPicturePlaces{{430, 410, 340, 370}, {416, 280, 210, 240}};

// The graphical result stays on the screen under the menu until it redraws.
void graphical_result(int16_t currenttest) {
    const PicturePlace& place = kPicturePlaces.get();
    switch (kPictures[currenttest]) {
        case Picture::NormalCurve:
            normalcurveresults(place.mu, 50, place.xaxis, 10000, static_cast<int8_t>(currenttest));
            break;
        case Picture::ChangePoint:
            chgptresults(290, place.chgpt_y1, 300);
            break;
        case Picture::ChiSquare:
            chisquarecurvewithresults(0);
            break;
        case Picture::Complexity:
            sqcxresults(281, place.sqcx_y1, 300);
            break;
    }
}

// The action of an entry. True when the result menu is to end.
bool run_entry(Entry entry, int16_t currenttest) {
    switch (entry) {
        case Entry::Graphical:
            graphical_result(currenttest);
            return false;
        case Entry::Numerical:
            results(currenttest, 1);
            return false;
        case Entry::Interpretation:
            interpretation(currenttest);
            return false;
        case Entry::JumpScreens:
            results70(currenttest, 0);
            return false;
        case Entry::Reference:
            // The reference test is run only up to this number of bits. With more, destest is left
            // alone and the results are shown straight away.
            if (state().n <= kMostReferenceBits) {
                state().destest = 1;
                DEStest(currenttest);
                // The test can end with a wish to leave the program or the menu; the results are
                // then skipped and the result menu ends.
                if (state().finishedprogram || state().returntomenu) return true;
            }
            results(currenttest, 0);
            return false;
        case Entry::Save:
            paint_over(save_backdrop());
            setfillstyle(EMPTY_FILL, getcolor());
            // Hands over the functions that draw and remove the legend, since saving handles the
            // legend itself.
            set_menu_legend({menuescape, clearmenuescape});
            saveresults(currenttest);
            return state().finishedprogram != 0;
    }
    return false;
}

// The result menu drawn, and its keys until it is left.
void menu_loop(int16_t currenttest) {
    const ResultMenu& layout = menu_of(currenttest);
    const int y1 = layout.top.get();
    const int maxy = getmaxy();
    page_pattern({5, maxy - 15, 634, maxy - 2}, MAGENTA);
    full_screen_viewport();
    page_background();
    tint(WHITE);
    menu(kMenuX, static_cast<int16_t>(y1), static_cast<int16_t>(layout.nentries), currenttest);
    small_font(3, 2);
    // The callbacks hold layout by reference, which is sound because menu_of returns one of two
    // constants that live as long as the program.
    run_menu(
        {layout.nentries,
         [&layout, y1](int i, bool highlighted) {
             // The legend has a message file of its own, which may be the last one read, so the
             // labels are loaded again before line i is taken.
             read_message_file(layout.labels);
             draw_menu_entry(y1, i, message_line(i).c_str(), highlighted);
         },
         [&layout, currenttest](int choice) {
             // The save windows take the legend away themselves, once they
             // have kept the screen under them.
             if (layout.entries[choice] != Entry::Save) clearmenuescape();
             const bool finished = run_entry(layout.entries[choice], currenttest);
             // The legend comes back only if the menu goes on; when it is being left, the bottom
             // line stays without one.
             if (!finished && !state().returntomenu) menuescape();
             return finished ? EntryRun::Leave : EntryRun::Stay;
         },
         [&layout, currenttest](int choice) { entry_help(layout.entries[choice], currenttest); }},
        "choose");
}

}  // namespace

// Alternates between the menu and its closing prompt. Leaving the menu brings up the prompt, where
// M starts the menu again and Esc or Alt-X returns to the caller. If finishedprogram or
// returntomenu is set, the prompt is skipped.
void choose(int16_t currenttest) {
    const ResultMenu& layout = menu_of(currenttest);
    const int maxy = getmaxy();
    for (;;) {
        menu_loop(currenttest);
        if (state().finishedprogram || state().returntomenu) return;
        clearmenuescape();
        outlined_empty_bar({110, maxy - 15, 530, maxy - 2});
        read_message_file(layout.labels);
        tint(LIGHTGRAY);
        centred_small_text(320, maxy - 10, message_line(layout.nentries).c_str());
        tint(WHITE);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        small_font(3, 2);
        if (closing_prompt_key("the result menu's closing prompt") != 'M') return;
    }
}

void menu(int16_t x1, int16_t y1, int16_t nentries, int16_t currenttest) {
    const int maxy = getmaxy();
    full_screen_viewport();
    // Covers the whole bottom strip, so the legend has to be drawn after it, at the end of this
    // function.
    page_pattern({5, maxy - 15, 634, maxy - 2}, MAGENTA);
    full_screen_viewport();
    tint(YELLOW);
    rectangle(0, 0, getmaxx(), maxy);
    tint(WHITE);
    draw_menu_panel(x1, y1, nentries, menu_of(currenttest).labels);
    menuescape();
}

void menuescape() {
    const int maxy = getmaxy();
    tint(WHITE);
    quarvel::draw_key_legend(maxy - 15, maxy - 2, maxy - 10, quarvel::kLegendMessages);
}

// Hatches over the rows of menuescape's bar, maxy - 15 to maxy - 2, which are 464 to 477 at
// 640x480. The empty fill and the full-screen viewport are in force afterwards.
void clearmenuescape() {
    const int maxy = getmaxy();
    quarvel::page_pattern({5, maxy - 15, 634, maxy - 2}, MAGENTA);
    quarvel::full_screen_viewport();
}

// Both arguments are ignored; fields().Fgt9 and the keys decide what is shown. Both ways out go
// through repeatscreen1, because these screens draw over the test screen and its menu.
void results70(int16_t, int8_t) {
    if (!fields().Fgt9) {
        openfewjumpswindow();
        getescapekey();
        repeatscreen1();
        return;
    }
    result65();
    tint(LIGHTGRAY);
    // Only a result of 2 leads on to the second screen; any other goes straight back to the menu.
    if (getescapeorspacebarkey() == 2) {
        // Kept in a variable because it is needed again after the wait: the window is closed only
        // if it was the one opened.
        const bool investigated = jump_sizes_investigated();
        if (investigated)
            result66();
        else
            opennotinvestigatedwindow();
        tint(LIGHTGRAY);
        getescapekey();
        if (!investigated) closenotinvestigatedwindow();
    }
    repeatscreen1();
}

// Always redraws the linear complexity test, the one whose menu offers the jump screens. scrtest
// must come first, as the menu is drawn on top of its screen.
void repeatscreen1() {
    const int16_t test = static_cast<int16_t>(TestId::LinearComplexity);
    scrtest(test);
    menu(kMenuX, static_cast<int16_t>(kLinearComplexity.top.get()), kLinearComplexity.nentries,
         test);
}

// Calls the reference function in the test's table entry. A number outside the table does nothing,
// so test_info is not asked for a test that does not exist.
void DEStest(int16_t currenttest) {
    if (currenttest < 0 || currenttest >= kTestCount) return;
    test_info(static_cast<TestId>(currenttest)).reference();
}

}  // namespace quarvel

#include "ui/help_windows.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/owned_file.h"
#include "state/program_state.h"
#include "ui/help_files.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr const char* kFirstHelpFailure = "Not enough memory for firstimage(help) storage\n";
constexpr const char* kSecondHelpFailure = "Not enough memory for second(help) storage\n";
constexpr const char* kThirdHelpFailure = "Not enough memory for thirdimage(help) storage\n";

// Help files of the windows.
enum : int8_t {
    // Positions in the name table of help_files.cpp, for example 6 for helprslt.hlp and 12 for
    // helpgrph.hlp.
    kMenuHelpFile = 0,
    kEntryHelpFile = 5,
    kNumericalHelpFile = 6,
    kInterpretationHelpFile = 7,
    kDesHelpFile = 10,
    kGraphicalHelpFile = 12,
    kPastResultsHelpFile = 14,
};

// Where a kind of window puts its lines and its prompt.
struct HelpStyle {
    int first_line_y;       // of the section's first line, in the inner area
    int prompt_above;       // the prompt's base line is this far above the bottom
    bool prompt_in_window;  // the prompt is drawn with the viewport on the window
};
constexpr HelpStyle kMenuStyle{10, 10, true};
constexpr HelpStyle kEntryStyle{15, 8, false};
constexpr HelpStyle kResultStyle{15, 10, false};

// Filled by position in the calls below, so the order of the fields matters; those left out keep
// the current colours and draw no triangles.
struct HelpWindow {
    Rect area;
    ImageSlot* slot;
    const char* failure;
    int8_t file;
    const char* marker;  // null: the whole file
    HelpStyle style;
    int frame_colour = -1;  // -1: the current colour
    int text_colour = -1;
    bool triangles = false;  // the two triangles on the first line (entry help 97)
};

void draw_triangles() {
    quarvel::ScopedTextStyle style;
    // Codes 16 and 17 are the right and left triangles of the PC character set, hence the switch
    // to DEFAULT_FONT below.
    const char triangles[] = {16, ' ', 17, 0};
    settextstyle(DEFAULT_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    outtextxy(82, 15, triangles);
}

void draw_help_window(const HelpWindow& w) {
    const Rect& r = w.area;
    if (w.frame_colour >= 0) setcolor(w.frame_colour);
    quarvel::open_framed_window(*w.slot, r, w.failure);
    if (w.text_colour >= 0) setcolor(w.text_colour);

    const Rect inner = quarvel::on_screen({r.left + 10, r.top + 10, r.right - 10, r.bottom - 10});
    setviewport(inner.left, inner.top, inner.right, inner.bottom, 1);
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    setusercharsize(3, 2, 3, 2);
    std::vector<std::string> lines;
    {
        const quarvel::ClosingScope closing(state().infile);
        openfile(w.file);
        lines = w.marker ? quarvel::read_help_section(state().infile, w.marker)
                         : quarvel::read_help_lines(state().infile);
    }
    // Centred at (x2 - x1) / 2 of the inner area, 10 pixels right of its
    // middle: a line has the inner width less 20 pixels.
    const int centre = r.width() / 2;
    for (std::size_t i = 0; i < lines.size(); ++i)
        outtextxy(centre, w.style.first_line_y + 15 * static_cast<int>(i), lines[i].c_str());
    if (w.triangles) draw_triangles();

    quarvel::read_message_file(0);
    setusercharsize(1, 1, 1, 1);
    if (w.style.prompt_in_window) {
        const Rect visible = quarvel::on_screen(r);
        setviewport(visible.left, visible.top, visible.right, visible.bottom, 1);
        quarvel::draw_message_line(0, r.width() / 2, r.height() - w.style.prompt_above);
    } else {
        quarvel::full_screen_viewport();
        quarvel::draw_message_line(0, r.middle_x(), r.bottom - w.style.prompt_above);
    }
    quarvel::full_screen_viewport();
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

// Menu help windows.
struct MenuHelp {
    int8_t code;
    const char* marker;
    Rect area;
};
// Codes up to 10 and the larger ones use different slots, so a window of the second group can lie
// over one of the first, such as 11 over 1, as long as it is closed first.
constexpr MenuHelp kMenuHelp[] = {
    {1, "#f1", {250, 100, 580, 220}},  {2, "#b1", {250, 108, 565, 273}},
    {3, "#c1", {250, 116, 535, 251}},  {4, "#p1", {250, 124, 535, 274}},
    {5, "#r1", {250, 132, 595, 282}},  {6, "#s1", {250, 140, 520, 275}},
    {7, "#l1", {250, 148, 505, 283}},  {8, "#u1", {250, 148, 505, 260}},
    {9, "#h9", {250, 156, 595, 306}},  {10, "#h0", {250, 164, 595, 314}},
    {11, "#f2", {260, 110, 605, 260}}, {21, "#b2", {260, 118, 605, 268}},
    {31, "#c2", {260, 126, 605, 276}}, {41, "#p2", {260, 134, 605, 284}},
    {51, "#r2", {260, 142, 605, 292}}, {61, "#s2", {260, 150, 605, 300}},
    {71, "#l2", {260, 158, 605, 308}}, {81, "#u2", {260, 158, 605, 325}},
    {96, "#a1", {200, 200, 530, 320}}, {97, "#a2", {210, 220, 540, 340}},
};

const MenuHelp* menu_help(int8_t code) {
    for (const MenuHelp& help : kMenuHelp)
        if (help.code == code) return &help;
    return nullptr;
}

ImageSlot& menu_help_slot(int8_t code) {
    return code <= 10 ? state().firstimage : state().secondimage;
}

// Entry-field help windows; the 640x350 rectangles are the others moved up 80
// (the first 81, so that its frame ends on the screen's last row).
struct EntryHelp {
    int8_t first_code, last_code;
    const char* marker;
    ByLayout<Rect> area;
};
constexpr EntryHelp kEntryHelp[] = {
    {0, 4, "###", {{150, 300, 495, 430}, {150, 219, 495, 349}}},
    {5, 6, "###", {{100, 200, 445, 322}, {100, 120, 445, 242}}},
    {7, 7, "#07", {{100, 200, 445, 322}, {100, 120, 445, 242}}},
    // Over the lines already answered above the fast track's name field.
    {96, 96, "#96", {{150, 173, 495, 253}, {150, 93, 495, 173}}},
    {97, 97, "#97", {{105, 240, 420, 320}, {105, 160, 420, 240}}},
    // Over the cipher list's window, above the name field and its label.
    {98, 98, "#98", {{260, 110, 605, 190}, {260, 40, 605, 120}}},
    {99, 99, "#99", {{90, 240, 435, 320}, {90, 160, 435, 240}}},
};

const EntryHelp* entry_help(int8_t code) {
    for (const EntryHelp& help : kEntryHelp)
        if (code >= help.first_code && code <= help.last_code) return &help;
    return nullptr;
}

// Result help windows: the section of each test, by TestId + 1.
constexpr const char* kResultMarkers[] = {"#f1", "#b1", "#c1", "#p1", "#r1", "#s1", "#l1", "#u1"};

const char* result_marker(int8_t code) {
    return code >= 1 && code <= 8 ? kResultMarkers[code - 1] : nullptr;
}

Rect graphical_result_area(int8_t code) {
    const int bottom = code == 2 ? 220 : code == 7 ? 205 : 190;
    return {260, 100, 575, bottom};
}
constexpr Rect kNumericalResultArea{300, 100, 575, 190};
constexpr Rect kJumpScreensHelpArea{260, 100, 575, 220};
constexpr Rect kDesArea{270, 100, 575, 190};

void open_result_help(const Rect& area, int8_t file, const char* marker) {
    draw_help_window({area, &state().firstimage, kFirstHelpFailure, file, marker, kResultStyle});
}

void close_result_help(const Rect& area) {
    quarvel::restore_area(state().firstimage, area.left, area.top);
}

}  // namespace

void openhelp(int8_t code) {
    const MenuHelp* help = menu_help(code);
    if (!help) return;
    draw_help_window({help->area, &menu_help_slot(code),
                      code <= 10 ? kFirstHelpFailure : kSecondHelpFailure, kMenuHelpFile,
                      help->marker, kMenuStyle});
}

void closehelp(int8_t code) {
    if (const MenuHelp* help = menu_help(code))
        quarvel::restore_area(menu_help_slot(code), help->area.left, help->area.top);
}

void openhelpwindow(int8_t code) {
    const EntryHelp* help = entry_help(code);
    if (!help) return;
    const bool pretty = state().prettycolors != 0;
    draw_help_window({help->area.get(), &state().thirdimage, kThirdHelpFailure, kEntryHelpFile,
                      help->marker, kEntryStyle, WHITE, pretty ? LIGHTGRAY : -1, code == 97});
    setusercharsize(3, 2, 3, 2);
    if (pretty) setcolor(code == 2 ? YELLOW : DARKGRAY);
}

void closehelpwindow(int8_t code) {
    if (const EntryHelp* help = entry_help(code))
        quarvel::restore_area(state().thirdimage, help->area.get().left, help->area.get().top);
}

void openhelpgraphicalresult(int8_t code) {
    if (const char* marker = result_marker(code))
        open_result_help(graphical_result_area(code), kGraphicalHelpFile, marker);
}

void closehelpgraphicalresult(int8_t code) {
    // Area 1 serves for all eight codes because just the left and top are used, and these do not
    // depend on the code.
    if (result_marker(code)) close_result_help(graphical_result_area(1));
}

void openhelpjumpscreens() {
    open_result_help(kJumpScreensHelpArea, kGraphicalHelpFile, "#j1");
}

void closehelpjumpscreens() {
    close_result_help(kJumpScreensHelpArea);
}

void openhelpnumericalresult(int8_t code) {
    if (const char* marker = result_marker(code))
        open_result_help(kNumericalResultArea, kNumericalHelpFile, marker);
}

void closehelpnumericalresult(int8_t code) {
    if (result_marker(code)) close_result_help(kNumericalResultArea);
}

// Shares its rectangle and slot with the numerical window; the help file is what differs.
void openhelpinterpretation(int8_t code) {
    if (const char* marker = result_marker(code))
        open_result_help(kNumericalResultArea, kInterpretationHelpFile, marker);
}

void closehelpinterpretation(int8_t code) {
    if (result_marker(code)) close_result_help(kNumericalResultArea);
}

// The null marker shows the whole file, lines beginning with # included.
void openhelpDES() {
    open_result_help(kDesArea, kDesHelpFile, nullptr);
}

void closehelpDES() {
    close_result_help(kDesArea);
}

void openhelppastresults() {
    open_result_help(kDesArea, kPastResultsHelpFile, nullptr);
}

void closehelppastresults() {
    close_result_help(kDesArea);
}

}  // namespace quarvel

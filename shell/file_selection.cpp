/*
 * Runs the data-file page as two loops, each repeating until its name opens. The first takes a
 * name or pattern in inbuffer, keeps a copy in input_selection_criteria, lists the matches in
 * llisting, lets one be chosen and writes that name back into inbuffer; the second takes the
 * report name in outbuffer. inputfilename and outputfilename point at these buffers, so a changed
 * name needs no further assignment. Both files are closed again once they have opened.
 * finishedprogram, tested after each entry, ends the page early.
 */
#include "shell/file_selection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "engine/test_files.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/owned_file.h"
#include "platform/program_end.h"
#include "shell/page_helpers.h"
#include "state/program_state.h"
#include "ui/chooser.h"
#include "ui/entry_fields.h"
#include "ui/file_error_windows.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr int kFieldX = 305;
constexpr int kLetters = 33;
constexpr int8_t kNamesMessages = 1;
constexpr int8_t kPageMessages = 23;
constexpr int8_t kChooserHelp = 97;

// Rows and boxes that differ between the two screen heights; kLayout gives 640x480 first and
// 640x350 second. `cleared` encloses `notices` in both, so clearing it removes a notice together
// with its outline.
struct FilePageLayout {
    int data_y, report_y;
    Rect notices;  // the strip of the bottom notices
    int notices_y;
    Rect cleared;  // cleared before a window opens over the notices
    Rect band;
    int cut_notice_y;
};
// The strip of the notices lies below the 640x350 screen where the page
// first drew it; that layout shows them in its own strip.
constexpr ByLayout<FilePageLayout> kLayout{
    {344, 373, {190, 442, 449, 454}, 447, {150, 440, 490, 454}, {15, 289, 624, 309}, 402},
    {256, 285, {190, 308, 449, 320}, 313, {150, 308, 490, 320}, {15, 209, 624, 229}, 246}};
// The box of the data-file field's explanation (640x480 layout only).
constexpr Rect kExplanationBox{180, 380, 459, 425};
constexpr Rect kExplanationCleared{180, 380, 469, 425};
constexpr Rect kBelowFields{90, 375, 549, 430};

// Set by getfilelist and still valid after finlse has freed the list, which lets fileinp ask at
// its end whether the notice has to be cleared.
bool list_cut = false;

// Nine pixels a letter and a margin of 5: 305 + 9 * 33 + 5 = 607.
int field_right() {
    return kFieldX + 9 * kLetters + 5;
}

// The fill of the fields: solid cyan, or light grey in monochrome.
void field_fill() {
    setfillstyle(SOLID_FILL, state().prettycolors ? CYAN : LIGHTGRAY);
}

// In colour the text takes the colour the caller has set; in monochrome it is dark grey, to show
// on the light grey bar. Yellow or white is left set for what is drawn next.
void draw_name_field(int y, const char* text) {
    field_fill();
    bar(kFieldX - 5, y - 5, field_right(), y + 18);
    if (!state().prettycolors) setcolor(DARKGRAY);
    outtextxy(kFieldX, y, text);
    setcolor(state().prettycolors ? YELLOW : WHITE);
}

// A name accepted: the field area cleared and the name drawn without its bar.
void draw_accepted_name(int left, int y, const char* text) {
    // `left` is 287 for the data file, which also covers the chooser marker's columns 291 to 300,
    // and 300 for the report file, the left edge of its bar.
    clear_area({left, y - 5, field_right(), y + 18});
    tint(YELLOW);
    outtextxy(kFieldX, y, text);
}

// Line `line` of message file 1 in the notices strip, outlined.
void show_notice(int line) {
    const FilePageLayout& layout = kLayout.get();
    clear_area(layout.notices);
    tint(LIGHTGRAY);
    read_message_file(kNamesMessages);
    rectangle(layout.notices.left, layout.notices.top, layout.notices.right, layout.notices.bottom);
    centred_small_text(320, layout.notices_y, message_line(line).c_str());
    if (line == 6) {
        const char triangles[] = {16, ' ', 17, 0};
        centred_glyphs(337, layout.notices_y + 2, triangles);
    }
    // The name fields draw with left/top text at size 3/2 in yellow, so the notice's centring and
    // grey must not stay set.
    settextjustify(LEFT_TEXT, TOP_TEXT);
    small_font(3, 2);
    tint(YELLOW);
}

void end_of_memory() {
    end_program(0, "Not enough memory for llisting storage\n");
}

// The pattern typed is offered again in the data-file field.
void offer_pattern_again() {
    // inbuffer may by now hold a chosen name instead of what was typed, so the text comes from the
    // copy made before fileinp ran.
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s",
                  state().input_selection_criteria);
    draw_name_field(kLayout.get().data_y, state().inbuffer);
}

// The file list's marks: right and left triangles, in the page's colours.
constexpr ChooserMarks kFileMarks{16, 17, tint};

}  // namespace

bool file_list_cut() {
    return list_cut;
}

// The length counts the separator itself: "C:\DATA\*.*" gives 8, "C:*.DAT" gives 2 and "*.*" gives
// 0. Testing pattern[0] first keeps an empty pattern from being read past its end.
int directory_part_length(const char* pattern) {
    const char* last = std::strrchr(pattern, '\\');
    if (last) return static_cast<int>(last - pattern) + 1;
    return pattern[0] && pattern[1] == ':' ? 2 : 0;
}

void initse() {
    try {
        // All 200 slots exist from the start as empty strings, so getfilelist can store by index,
        // and entry 0 can be read even when nothing matched.
        state().llisting.assign(quarvel::kMostListedFiles, std::string());
    } catch (const std::bad_alloc&) {
        quarvel::end_of_memory();
    }
}

// Needs initse first, as it assigns into existing slots. nnumber_of_files is the last index and
// not a count: three matches give 2, while one match and no match both give 0.
void getfilelist() {
    state().nnumber_of_files = 0;
    // What is left of iitem_length after the terminator and the directory part. With iitem_length
    // 80 and "C:\DATA\*.*" that is 80 - 1 - 8 = 71; a long directory can make it negative, hence
    // the max with 0 before the unsigned cast.
    const int room =
        state().iitem_length - 1 - quarvel::directory_part_length(state().input_selection_criteria);
    std::vector<std::string> names;
    try {
        names = list_files(state().input_selection_criteria,
                           static_cast<std::size_t>(std::max(room, 0)));
    } catch (const std::bad_alloc&) {
        quarvel::end_of_memory();
    }
    // Tested before the resize, which would hide the surplus: 250 names set the flag, then 200
    // remain and the last index becomes 199.
    quarvel::list_cut = names.size() > quarvel::kMostListedFiles;
    if (quarvel::list_cut) names.resize(quarvel::kMostListedFiles);
    for (std::size_t i = 0; i < names.size(); ++i) state().llisting[i] = names[i];
    if (!names.empty()) state().nnumber_of_files = static_cast<int16_t>(names.size() - 1);
}

void finlse() {
    // Swapping with an empty temporary releases the storage, where clear() would keep the
    // capacity.
    std::vector<std::string>().swap(state().llisting);
}

// Shows one name at a time and steps an index through the list with Left and Right. Alt-X returns
// an index just as Enter does, so a caller has to test finishedprogram as well as the sign of the
// result.
int16_t choose_inputfile(int16_t x1, int16_t y1) {
    quarvel::page_background();
    quarvel::tint(YELLOW);
    draw_chooser_field(x1, y1, quarvel::kLetters);
    quarvel::small_font(3, 2);
    // Index 0 as the last one means a single name or none, so there is nothing to choose between.
    // With none, the empty entry 0 is what gets taken.
    if (state().nnumber_of_files == 0) return 0;
    KeyWait wait("choose_inputfile");
    // The marker goes with the chooser, whatever ends it.
    const auto leave = [&](int16_t chosen) {
        quarvel::clear_area({x1 - 14, y1 - 5, x1 - 5, y1 + 18});
        return chosen;
    };
    int i = 0;
    for (;;) {
        draw_chooser_marker(x1, y1, i, state().nnumber_of_files, quarvel::kFileMarks);
        outtextxy(x1, y1, state().llisting[i].c_str());
        switch (read_key()) {
            case Key::Enter:
                return leave(static_cast<int16_t>(i));
            case Key::Esc:
                return leave(-1);
            case Key::AltX:
                state().finishedprogram = 1;
                return leave(static_cast<int16_t>(i));
            case Key::Left:
                i = step_item(i, -1, state().nnumber_of_files);
                break;
            case Key::Right:
                i = step_item(i, 1, state().nnumber_of_files);
                break;
            case Key::F1:
                quarvel::over_file_page_notices(
                    [] { quarvel::show_entry_help(quarvel::kChooserHelp); });
                // The notice is the chooser's again, not the name field's.
                quarvel::show_notice(6);
                break;
            default:
                break;
        }
        // The field is drawn afresh after each key that stays in the chooser, so the next pass
        // does not write its name over the previous one.
        draw_chooser_field(x1, y1, quarvel::kLetters);
    }
}

int16_t getinputfile(int16_t x1, int16_t y1) {
    return choose_inputfile(x1, y1);
}

// The list lives only for this call: it is allocated, filled, chosen from, and freed once the
// chosen name has been copied out. After Alt-X inbuffer is rewritten as after Enter, but the
// result is false.
bool fileinp(int16_t x1, int16_t y1) {
    const int cut_y = kLayout.get().cut_notice_y;
    const quarvel::Rect cut_notice{150, cut_y - 7, 490, cut_y + 7};
    initse();
    getfilelist();
    if (quarvel::file_list_cut()) {
        quarvel::read_message_file(quarvel::kNamesMessages);
        quarvel::tint(LIGHTRED);
        quarvel::centred_small_text(320, cut_y, quarvel::message_line(7).c_str());
        settextjustify(LEFT_TEXT, TOP_TEXT);
        quarvel::small_font(3, 2);
    }
    const int16_t i = getinputfile(x1, y1);
    if (i >= 0) {
        // The list holds names without their directory, so it is put back in front: pattern
        // "C:\DATA\*.DAT" and entry "RUN1.DAT" give "C:\DATA\RUN1.DAT".
        const std::string name =
            std::string(state().input_selection_criteria,
                        quarvel::directory_part_length(state().input_selection_criteria)) +
            state().llisting[i];
        // A name that does not fit the field stays the pattern, which no file opens as.
        if (name.size() < sizeof state().inbuffer)
            std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s", name.c_str());
    }
    finlse();
    if (quarvel::file_list_cut()) quarvel::clear_area(cut_notice);
    return i >= 0 && !state().finishedprogram;
}

void sizeofinfile() {
    const int64_t length = file_length(state().infile);
    if (length < 0) {
        state().filesize = -1;
        console_print("Error getting filesize\n");
        KeyWait wait("sizeofinfile");
        read_key();
        return;
    }
    // The minimum is taken in 64 bits before narrowing, so 3000000000 bytes become 2147483647 and
    // cannot turn into a negative value that reads as a failure.
    state().filesize =
        static_cast<int32_t>(std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
}

// Sets openoutfilefail on failure but does not clear it on success, so the caller has to reset it
// before each try. outfile is null after a failure.
void opennewoutputfile() {
    // Reports appended to the data file would become part of its data.
    const bool data_file = state().outputfilename && state().inputfilename &&
                           same_file(state().outputfilename, state().inputfilename);
    state().outfile = state().outputfilename && !data_file
                          ? open_kept_file(state().outputfilename, "a", KeptFile::RegularOrDevice)
                          : nullptr;
    if (!state().outfile) state().openoutfilefail = 1;
}

void getfilesinfo() {
    const FilePageLayout& layout = kLayout.get();
    state().inputfilename = state().inbuffer;
    state().outputfilename = state().outbuffer;
    // The file name pointers already refer to these buffers, so filling in a default here changes
    // the names they give.
    if (!state().inbuffer[0]) std::snprintf(state().inbuffer, sizeof state().inbuffer, "*.*");
    if (!state().outbuffer[0])
        std::snprintf(state().outbuffer, sizeof state().outbuffer, "RESULT.DAT");
    std::memcpy(state().oldinbuffer, state().inbuffer, sizeof state().inbuffer);
    std::memcpy(state().oldoutbuffer, state().outbuffer, sizeof state().outbuffer);

    tint(YELLOW);
    small_font(3, 2);
    draw_name_field(layout.data_y, state().inbuffer);
    show_notice(1);
    if (state().vgascreen) {
        clear_area(kExplanationBox);
        tint(LIGHTGRAY);
        rectangle(kExplanationBox.left, kExplanationBox.top, kExplanationBox.right,
                  kExplanationBox.bottom);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        small_font(3, 2);
        draw_message_lines({{4, 320, 390}, {5, 320, 410}});
        settextjustify(LEFT_TEXT, TOP_TEXT);
        tint(YELLOW);
    }

    for (;;) {
        field_fill();
        getfilename(kFieldX, layout.data_y, kLetters, state().inbuffer);
        // Saved before fileinp can overwrite inbuffer with a chosen name; offer_pattern_again
        // reads it back. The whole of inbuffer is copied, so input_selection_criteria must be at
        // least as large.
        std::memcpy(state().input_selection_criteria, state().inbuffer, sizeof state().inbuffer);
        if (state().finishedprogram) return;
        clear_area(kExplanationCleared);
        show_notice(6);
        const bool chosen = fileinp(kFieldX, layout.data_y);
        if (state().finishedprogram) return;
        show_notice(1);
        if (!chosen) {
            offer_pattern_again();
            continue;
        }
        // Reset before each try, because a nonzero value is the sign of failure and one left from
        // an earlier name would reject a good one.
        state().fileexistence = 0;
        openinputfile();
        if (!state().fileexistence) break;
        offer_pattern_again();
        over_file_page_notices([] {
            openfileerrormessage();
            getescapekey();
            closefileerrormessage();
        });
    }
    // Measured while infile is still open; the handle was needed only to prove the name and to get
    // the size.
    sizeofinfile();
    close_handle(state().infile);
    draw_accepted_name(287, layout.data_y, state().inbuffer);
    // Has to come before the report field is drawn: at 640x480 that field's bar spans rows 368 to
    // 391 and this area starts at 375, so the reverse order would wipe most of the bar.
    clear_area(kBelowFields);

    draw_name_field(layout.report_y, state().outbuffer);
    if (state().vgascreen) {
        tint(LIGHTGRAY);
        read_message_file(kPageMessages);
        small_font(3, 2);
        draw_message_line(10, 36, 375);
        small_font(1, 1);
        draw_message_line(12, 148, 379);
    }
    small_font(3, 2);
    tint(YELLOW);
    for (;;) {
        field_fill();
        getfilename(kFieldX, layout.report_y, kLetters, state().outbuffer);
        if (state().finishedprogram) break;
        state().openoutfilefail = 0;
        opennewoutputfile();
        if (!state().openoutfilefail) break;
        draw_name_field(layout.report_y, state().outbuffer);
        over_file_page_notices([] {
            // openoutfilefail does not tell why the open was refused, so the two names are
            // compared again to pick the window.
            if (same_file(state().outbuffer, state().inbuffer))
                openreportisdataerrormessage();
            else
                openoutfileerrormessage();
            getescapekey();
            closeoutfileerrormessage();
        });
    }
    close_handle(state().outfile);
    if (state().finishedprogram) return;
    draw_accepted_name(300, layout.report_y, state().outbuffer);
    clear_area(layout.cleared);

    const int maxx = getmaxx(), maxy = getmaxy();
    clear_area({80, maxy - 17, 560, maxy - 3});
    tint(LIGHTGRAY);
    rectangle(80, maxy - 17, 560, maxy - 3);
    read_message_file(kNamesMessages);
    centred_small_text(maxx / 2, maxy - 11, message_line(3).c_str());
    settextjustify(LEFT_TEXT, TOP_TEXT);
    small_font(3, 2);
    band_until(layout.band, {key::Esc, key::Space}, "getfilesinfo");
}

}  // namespace quarvel

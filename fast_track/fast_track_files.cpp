// The files of a fast-track run: the several-files question, the list of
// further files and the notice windows that refuse a name.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "engine/test_files.h"
#include "fast_track/fast_track.h"
#include "fast_track/fast_track_common.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/owned_file.h"
#include "platform/program_end.h"
#include "state/program_state.h"
#include "ui/entry_fields.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

using namespace fast_track;

// Both layouts give a box 440 wide and 100 high, so one set of line offsets serves both.
constexpr ByLayout<Rect> kNoticeArea{{10, 195, 450, 295}, {10, 60, 450, 160}};

// Heights of the file list's lines below its window's top.
constexpr int kCurrentDy = 40, kQuestionDy = 75, kListNoteDy = 110, kNameDy = 150;
constexpr int kTextX = 100, kCurrentNameX = 400, kAnswerX = 450, kNameX = 200;

// A notice window: the lines at their heights below its top, centred, in the
// small font at 3/2 (`last` at size 1).
struct Notice {
    // Message file that holds the three lines below.
    int8_t file;
    // Line numbers in that message file, not pixel heights.
    int first, second;  // second -1: none
    int last;
    const char* failure;
};
constexpr Notice kMaximum{kHelpMessages, 10, -1, 11,
                          "Not enough memory for firstimage(maxnumberoffiles) storage\n"};
constexpr Notice kNoSuchFile{kHelpMessages, 12, 13, 11,
                             "Not enough memory for firstimage(maxnumberoffiles) storage\n"};
constexpr Notice kTooSmall{kTooSmallMessages, 8, 9, 10,
                           "Not enough memory for firstimage(filetoosmall) storage\n"};
constexpr Notice kListed{kRefusalMessages, 0, 1, 2,
                         "Not enough memory for firstimage(listed) storage\n"};

// Saves the screen under the box in firstimage before drawing over it. All notices share that one
// slot, so each must be closed before another opens. The drawing colour is put back at the end,
// but the notice's message file stays the current one, so a caller that draws message lines
// afterwards must read its own file first.
void open_notice(const Notice& notice) {
    const Rect& area = kNoticeArea.get();
    const int colour = getcolor();
    ScopedTextStyle style;
    save_area(state().firstimage, area, notice.failure);
    clear_area(area);
    tint(LIGHTGREEN);
    double_frame(area);
    read_message_file(notice.file);
    tint(LIGHTCYAN);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    small_font(3, 2);
    const int x = area.middle_x();
    draw_message_line(notice.first, x, area.top + 30);
    if (notice.second >= 0) draw_message_line(notice.second, x, area.top + 45);
    small_font(1, 1);
    draw_message_line(notice.last, x, area.bottom - 12);
    setcolor(colour);
}

void close_notice() {
    const Rect& area = kNoticeArea.get();
    restore_area(state().firstimage, area.left, area.top);
}

// Shows a notice until Esc.
void notice_until_escape(void (*open)(), void (*close)()) {
    open();
    getescapekey();
    close();
}

// The current data file back in inbuffer, inputfilename and slot 0.
void restore_current_file() {
    // Needs the copy that getnames puts in oldinbuffer before the first name is typed.
    // inputfilename is pointed at inbuffer again because the tests open the file through it.
    std::memcpy(state().inbuffer, state().oldinbuffer, sizeof state().inbuffer);
    state().inputfilename = state().inbuffer;
    if (!state().testfilename.empty()) state().testfilename[0] = state().inbuffer;
}

// Compares names without regard to case, so "DATA.BIN" matches "data.bin". Slot 0 is searched too,
// which keeps the current data file from being listed a second time. Only the text counts: two
// different paths to one file are different names.
bool listed(const char* name) {
    for (const std::string& f : state().testfilename)
        if (strcasecmp(f.c_str(), name) == 0) return true;
    return false;
}

}  // namespace

int32_t fast_track::size_of_named_file() {
    int64_t length;
    {
        // The inner block limits the open file to the measurement; length is declared outside it
        // to outlive the block.
        const ClosingScope closing(state().infile);
        openinputfile();
        if (!state().infile) return -1;
        length = file_length(state().infile);
    }
    if (length < 0) return -1;
    // Sizes are kept in 32 bits, so a file of 3221225472 bytes is reported as 2147483647.
    return static_cast<int32_t>(std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
}

void openmaxnumberoffileswindow() {
    open_notice(kMaximum);
}
void closemaxnumberoffileswindow() {
    close_notice();
}
void opennosuchfilewindow() {
    open_notice(kNoSuchFile);
}
void closenosuchfilewindow() {
    close_notice();
}
void openfiletoosmallwindow() {
    open_notice(kTooSmall);
}
void closefiletoosmallwindow() {
    close_notice();
}

// Returning early leaves last_testresult_number and smallestfilesize unset by this call, so the
// caller must test the stop flags before using them. An answer of no leaves testfilename
// untouched, and the single-file run works from inputfilename alone.
void gettestfilenames() {
    const Rect& area = kFileList.get();
    framed_area(area);
    read_message_file(kHelpMessages);
    tint(LIGHTGREEN);
    draw_message_lines({{6, kTextX, area.top + kCurrentDy}, {7, kTextX, area.top + kQuestionDy}});
    tint(LIGHTCYAN);
    outtextxy(kCurrentNameX, area.top + kCurrentDy,
              state().inputfilename ? state().inputfilename : "");

    // Index 8 lies past the eight test rows and holds the several-files answer, which starts as
    // no.
    state().yesno[8] = 0;
    getyesno(kAnswerX, static_cast<int16_t>(area.top + kQuestionDy), 8);
    if (state().finishedprogram || state().returntomenu) return;
    tint(LIGHTCYAN);
    outtextxy(kAnswerX, area.top + kQuestionDy, state().yesno[8] ? "Y" : "N");

    if (state().yesno[8]) {
        read_message_file(kHelpMessages);
        tint(LIGHTGREEN);
        draw_message_lines({{8, kTextX, area.top + kListNoteDy}, {9, kTextX, area.top + kNameDy}});
        getnames(kNameX, static_cast<int16_t>(area.top + kNameDy));
        return;
    }
    // A file that does not open gives -1, stored as 0.
    state().smallestfilesize = std::max(size_of_named_file(), 0);
    state().last_testresult_number = 0;
}

// Each typed name passes through inbuffer, is measured, then checked against the list. A refusal
// goes round again without advancing last_testresult_number, so the same file number is asked for
// once more.
void getnames(int16_t x1, int16_t y1) {
    int32_t smallest = size_of_named_file();
    try {
        state().testfilename.clear();
        // Room for the current file and 100 further ones, so later additions never reallocate the
        // list itself.
        state().testfilename.reserve(kMostFurtherFiles + 1);
        state().testfilename.emplace_back(state().inputfilename ? state().inputfilename : "");
    } catch (const std::bad_alloc&) {
        end_program(0, "Not enough memory for testfilename storage\n");
    }
    // Typing overwrites inbuffer, so the current name is set aside first.
    std::memcpy(state().oldinbuffer, state().inbuffer, sizeof state().inbuffer);
    state().last_testresult_number = 0;
    for (;;) {
        // Tested before the field is drawn: the 100th further name brings the notice at once and
        // ends the list.
        if (state().last_testresult_number == kMostFurtherFiles) {
            notice_until_escape(openmaxnumberoffileswindow, closemaxnumberoffileswindow);
            break;
        }
        // Clears the previous entry and makes inputfilename follow the field, so
        // size_of_named_file measures what was typed.
        state().inbuffer[0] = '\0';
        state().inputfilename = state().inbuffer;
        tint(LIGHTCYAN);
        // Up to the field: "File 100" is wider than "File 2".
        clear_area({135, y1 - 5, x1 - 6, y1 + 20});
        // The current data file counts as file 1, so with no further names the prompt shows 2, and
        // the last one shows 101.
        outtextxy(140, y1, std::to_string(state().last_testresult_number + 2).c_str());
        setfillstyle(EMPTY_FILL, BLACK);
        field_bar(x1 - 5, y1 - 5, x1 + kNameLetters * 9 + 5, y1 + 18);
        setfillstyle(EMPTY_FILL, BLACK);
        helpmessage(5, 0);
        helpmessage(4, 0);
        setcolor(WHITE);
        // A nonzero result ends the list even if letters were typed; that text is not added.
        const int8_t space = getfilenamefasttrack(x1, y1, kNameLetters, state().inbuffer);
        if (state().finishedprogram || state().returntomenu || space || state().inbuffer[0] == '\0')
            break;
        const int32_t size = size_of_named_file();
        if (size < 0) {
            notice_until_escape(opennosuchfilewindow, closenosuchfilewindow);
            continue;
        }
        // 11 bytes are refused, 12 accepted.
        if (size < kSmallestFile) {
            notice_until_escape(openfiletoosmallwindow, closefiletoosmallwindow);
            continue;
        }
        // A negative value means that nothing has opened yet, so the first size replaces it. Sizes
        // 5000, 1200 and 3000 leave 1200.
        if (smallest < 0 || size < smallest) smallest = size;
        if (listed(state().inbuffer)) {
            beep(kRefusalTone);
            notice_until_escape([] { open_notice(kListed); }, close_notice);
            continue;
        }
        state().testfilename.emplace_back(state().inbuffer);
        // Stays equal to the index of the last entry in testfilename, which the run loop uses as
        // its upper bound.
        ++state().last_testresult_number;
    }
    // Whichever way the list ended, the current data file is the data file
    // again; the smallest size counts only the files that opened.
    restore_current_file();
    state().smallestfilesize = std::max(smallest, 0);
}

}  // namespace quarvel

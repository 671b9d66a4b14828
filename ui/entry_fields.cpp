/*
 * Edits text and numbers in one-line fields of the graphics screen, key by key. Both editors run
 * the same loop: draw the field from its buffer, read a key, then change the buffer or end. Text
 * goes into the caller's span and numbers into the shared numberbuffer, where what was typed stays
 * however the entry ends. The ending is told mostly through shared flags such as finishedprogram
 * and returntomenu, so callers look at these before they use the buffer. F1 shows help over the
 * page, after which the loop draws the field again.
 */
#include "ui/entry_fields.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "state/program_state.h"
#include "ui/help_windows.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/window.h"

namespace quarvel {

namespace {

// The help windows of the text editors: data-file and report names, further
// fast-track files, cipher names.
constexpr int8_t kTextHelp = 99, kFastTrackHelp = 96, kCipherHelp = 98;
// The longest number getnumber keeps.
constexpr std::size_t kMostDigits = 11;

// The codes are ASCII: 48 to 58 are the digits and the colon, 63 to 90 are ?, @ and the capitals,
// 92 is the backslash, so a drive and path can be typed. Small letters fail the test, which is why
// keys must arrive in upper case.
bool file_name_character(int c) {
    return c == 33 || (c >= 35 && c <= 42) || c == 45 || c == 46 || (c >= 48 && c <= 58) ||
           (c >= 63 && c <= 90) || c == 92 || c == 95 || c == 96 || c == 123 || c == 125 ||
           c == 126;
}

// A letter is given 9 pixels: for 12 letters the bar runs from x1 - 5 to x1 + 113. The whole field
// is painted anew each time, which is how a deleted letter disappears.
void draw_text_field(int x1, int y1, int letters, const char* text) {
    clear_area({x1 - 10, y1 - 5, x1 + 9 * letters + 10, y1 + 16});
    field_bar(x1 - 5, y1 - 5, x1 + 9 * letters + 5, y1 + 18);
    outtextxy(x1, y1, text);
}

// The data-file page's bottom lines, as they are drawn again after a help
// window of a text editor.
constexpr ByLayout<Rect> kHelpNoticeArea{{150, 440, 490, 454}, {150, 308, 490, 320}};

// The help of `editor`; the text goes on in the colour and style it had.
void text_field_help(TextEditor editor) {
    ScopedTextStyle style;
    const int colour = getcolor();
    if (editor == TextEditor::FileName)
        over_file_page_notices([] { show_entry_help(kTextHelp); });
    else
        show_entry_help(editor == TextEditor::CipherName ? kCipherHelp : kFastTrackHelp);
    // over_file_page_notices ends with YELLOW set, and the editor sets its colour only once,
    // before its loop.
    setcolor(colour);
}

}  // namespace

// Without prettycolors the bar takes the fill style current at the call, and lines in the current
// colour mark its left, bottom and right edges.
void field_bar(int left, int top, int right, int bottom) {
    if (state().prettycolors) setfillstyle(SOLID_FILL, CYAN);
    bar(left, top, right, bottom);
    if (state().prettycolors) return;
    line(left, top, left, bottom);
    line(left, bottom, right, bottom);
    line(right, bottom, right, top);
}

void show_entry_help(int8_t code) {
    struct Close {
        int8_t code;
        ~Close() { closehelpwindow(code); }
    };
    openhelpwindow(code);
    // Made only once openhelpwindow has returned, so the window is closed on every way out after
    // that, an exception included.
    const Close close{code};
    getescapekey();
}

void over_file_page_notices(const std::function<void()>& window) {
    const int maxx = getmaxx(), maxy = getmaxy();
    setfillstyle(XHATCH_FILL, state().prettycolors ? GREEN : DARKGRAY);
    bar(2, maxy - 17, maxx - 2, maxy - 3);
    clear_area(kHelpNoticeArea.get());
    window();

    // The window may have loaded other messages, so the notices' own are read again before they
    // are drawn.
    read_message_file(1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setusercharsize(1, 1, 1, 1);
    setcolor(LIGHTGRAY);
    if (state().vgascreen) {
        rectangle(190, 442, 449, 454);
        draw_message_line(1, 320, 447);
    } else {
        setcolor(DARKGRAY);
        draw_message_line(0, 320, 315);
        setcolor(WHITE);
    }
    setfillstyle(EMPTY_FILL, BLACK);
    bar3d(190, maxy - 17, 450, maxy - 3, 0, 0);
    draw_message_line(2, maxx / 2, maxy - 11);
    // The editor places its text by the left top corner; centring left on from the notices would
    // shift it.
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(YELLOW);
    setusercharsize(3, 2, 3, 2);
}

// Returns 1 only when Space ends a fast-track name. Esc in the FileName editor sets no flag, so to
// the caller it ends like Enter.
int8_t edit_text(TextEditor editor, int16_t x1, int16_t y1, int16_t letters,
                 std::span<char> filebuffer) {
    if (filebuffer.empty()) return 0;
    KeyWait wait(editor == TextEditor::CipherName ? "getciphername"
                 : editor == TextEditor::FileName ? "getfilename"
                                                  : "getfilenamefasttrack");
    const bool cipher = editor == TextEditor::CipherName;
    // The smaller of the field and the buffer less its terminator: 30 letters over a span of 26
    // give room for 25.
    const std::size_t room =
        std::min<std::size_t>(letters > 0 ? letters : 0, filebuffer.size() - 1);
    // Text already in the span is edited further, so it must end within it before strlen runs.
    filebuffer.back() = '\0';
    Key k = Key::None;
    if (!cipher) {
        // Enter as the very first key keeps the text offered and draws nothing. Another key is
        // held in k until the field has been drawn.
        k = read_upper_key();
        if (k == Key::Enter) return 0;
    }
    // The colour of the text: grey on the monochrome field, and on the
    // cipher field in colour.
    const bool grey = cipher ? state().prettycolors != 0 : state().prettycolors == 0;
    if (grey) setcolor(DARKGRAY);
    std::size_t length = std::strlen(filebuffer.data());
    int8_t result = 0;
    for (bool first = true, ended = false; !ended; first = false) {
        draw_text_field(x1, y1, letters, filebuffer.data());
        if (cipher || !first) k = read_upper_key();
        const int code = static_cast<int>(k);
        const bool accepted = cipher ? code >= 33 && code <= 127 : file_name_character(code);
        if (accepted) {
            // A letter past the field or the buffer is refused with a tone,
            // so that the rest of the typing stays in the field.
            if (length >= room) {
                beep(kRefusalTone);
                // The loop step still clears first, so a refused first key is not handled again.
                continue;
            }
            filebuffer[length++] = static_cast<char>(code);
            filebuffer[length] = '\0';
        } else if (k == Key::Backspace) {
            if (length > 0) filebuffer[--length] = '\0';
        } else if (k == Key::Enter) {
            ended = true;
        } else if (k == Key::Esc) {
            if (editor != TextEditor::FileName) state().returntomenu = 1;
            ended = true;
        } else if (k == Key::Space && editor == TextEditor::FastTrackFileName) {
            result = 1;
            ended = true;
        } else if (k == Key::AltX) {
            state().finishedprogram = 1;
            ended = true;
        } else if (k == Key::F1) {
            text_field_help(editor);
        }
    }
    if (grey) setcolor(WHITE);
    return result;
}

namespace {

// What tells the two number editors apart.
struct NumberRules {
    int width;           // of the field right of x1 - 5
    std::size_t digits;  // the entry ends when the text grows past them
    bool cut;            // ... and is cut back to them (getnumber)
    bool fast;           // Esc and the arrows end the entry (getnumber's fflag)
    bool clear_message;  // the message area is cleared after each key (getnum)
};

constexpr int kNumberWidth = 113;  // getnumber's field

constexpr ByLayout<Rect> kMessageArea{{17, 375, 397, 420}, {17, 290, 397, 335}};

void draw_number_field(int x1, int y1, int width, const char* text) {
    clear_area({x1 - 5, y1 - 8, x1 + width, y1 + 19});
    field_bar(x1 - 5, y1 - 5, x1 + width, y1 + 12);
    outtextxy(x1, y1 - 6, text);
}

void edit_number(int x1, int y1, int16_t current, const NumberRules& rules) {
    KeyWait wait(rules.cut ? "getnumber" : "getnum");
    char* text = state().numberbuffer;
    text[sizeof state().numberbuffer - 1] = '\0';
    bool blink = true;
    for (bool ended = false; !ended;) {
        draw_number_field(x1, y1, rules.width, state().numberbuffer);
        // The cursor shows before the first key and again after help, not between digits.
        if (blink) {
            setcolor(MAGENTA);
            setfillstyle(SOLID_FILL, MAGENTA);
            BlinkingCursor(x1, y1).wait_for_key();
            blink = false;
        }
        setfillstyle(EMPTY_FILL, WHITE);
        setcolor(WHITE);
        const Key k = read_upper_key();
        const int code = static_cast<int>(k);
        if (rules.clear_message) clear_area(kMessageArea.get());
        std::size_t length = std::strlen(text);
        // Stays null when fflag is 0 and in getnum, where the arrows and F10 are then ignored.
        int8_t* flag = !rules.fast       ? nullptr
                       : k == Key::Up    ? &state().up
                       : k == Key::Down  ? &state().down
                       : k == Key::Right ? &state().right
                       : k == Key::Left  ? &state().left
                       : k == Key::F10   ? &state().F10
                                         : nullptr;
        if (code >= '0' && code <= '9') {
            // Keeps a place for the terminator; a full buffer ends the entry without this digit.
            if (length + 1 >= sizeof state().numberbuffer) break;
            text[length++] = static_cast<char>(code);
            text[length] = '\0';
        } else if (k == Key::Backspace) {
            if (length > 0) text[--length] = '\0';
        } else if (k == Key::Enter) {
            ended = true;
        } else if (k == Key::Esc && rules.fast) {
            state().returntomenu = 1;
            ended = true;
        } else if (k == Key::AltX) {
            state().finishedprogram = 1;
            ended = true;
        } else if (flag) {
            *flag = 1;
            ended = true;
        } else if (k == Key::F1) {
            show_entry_help(static_cast<int8_t>(current));
            setcolor(WHITE);
            blink = true;
        }
        // The digit is stored before the check. getnumber ends on the twelfth and drops it; getnum
        // for 2 digits ends on the third and keeps it, so 123 reaches the caller's range check.
        if (length > rules.digits) {
            if (rules.cut) text[rules.digits] = '\0';
            ended = true;
        }
    }
}

}  // namespace

// A nonzero fflag edits the number already in the buffer and clears the ending flags, so one found
// set afterwards comes from this entry. With 0 the entry starts empty and an earlier
// finishedprogram stays set.
void getnumber(int16_t x1, int16_t y1, int16_t current, int8_t fflag) {
    state().F10 = 0;
    if (fflag) {
        state().up = state().down = state().right = state().left = 0;
        state().finishedprogram = state().returntomenu = 0;
    } else {
        state().numberbuffer[0] = '\0';
    }
    quarvel::edit_number(x1, y1, current,
                         {quarvel::kNumberWidth, quarvel::kMostDigits, true, fflag != 0, false});
}

// Draws over getnumber's field and leaves numberbuffer alone, so the text shown does not count as
// typed.
void show_number_field(int16_t x1, int16_t y1, const char* text) {
    quarvel::draw_number_field(x1, y1, quarvel::kNumberWidth, text);
}

// Does not empty numberbuffer, so the caller sets its starting text first. For 2 digits the field
// reaches 23 pixels right of x1.
void getnum(int16_t x1, int16_t y1, int16_t digits, int16_t current, int8_t clearmessage) {
    const std::size_t most = digits < 1 ? 1 : std::min<std::size_t>(digits, quarvel::kMostDigits);
    quarvel::edit_number(x1, y1, current, {9 * digits + 5, most, false, false, clearmessage == 1});
}

}  // namespace quarvel

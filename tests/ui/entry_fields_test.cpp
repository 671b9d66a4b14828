/*
 * Runs the text and number entry fields and the file error windows and checks what they leave
 * behind. A test queues its whole key script first and then calls the editor, which reads until a
 * key ends the entry. The text is then in the caller's buffer or in state(), the ending in a
 * result or a flag, and the first unread key still in the queue. Drawing is judged by single
 * pixels or by the difference from a screen copied before the call. Queue, flags and buffers
 * outlive a call, so tests that loop over cases reset what the next case depends on.
 */
#include "ui/entry_fields.h"

#include <cstring>
#include <functional>
#include <string>

#include "platform/speaker.h"
#include "tests/ui/ui_fixture.h"
#include "ui/file_error_windows.h"
#include "ui/messages.h"

namespace quarvel {

namespace {

class EntryFields : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        write_file("mess0000.msg", "Press Esc\n");
        // Lines are counted from 0, so message_line(2) of this file is "F1 help", by which the F1
        // test knows that the file has been read again.
        write_file("mess01.msg", "Monochrome notice\nName of the data file\nF1 help\n");
        write_file("helpwind.hlp",
                   "###\nnumber help\n#96\nfile list help\n#98\ncipher help\n#99\nname help\n");
    }
};

// Where a text editor ends: its text, result and flags.
struct TextCase {
    const char* why;
    quarvel::TextEditor editor;
    const char* start;
    std::string keys;
    const char* text;
    int result;
    int8_t returntomenu, finishedprogram;
    char next;  // the key after the end
};

// Goes through the ways a text entry can end. Enter returns 0 with both flags clear; Esc sets
// returntomenu in the cipher and fast-track editors but merely ends the file-name entry; Space
// ends the fast track with 1, while the other two editors ignore it.
TEST_F(EntryFields, TextEditorKeys) {
    using quarvel::TextEditor;
    const std::string limit33(33, 'Q');
    // Where keys follow the ending one, the last column is the first of them: "<ENTER>ab" must
    // leave the a, which shows that the editor stopped at Enter.
    const TextCase cases[] = {
        {"a first Enter keeps the default", TextEditor::FileName, "*.*", "<ENTER>ab", "*.*", 0, 0,
         0, 'a'},
        {"typing extends the shown text, upper-cased", TextEditor::FileName, "C:\\", "ab1<ENTER>",
         "C:\\AB1", 0, 0, 0, 'Z'},
        {"characters outside the set are ignored", TextEditor::FileName, "",
         "a\"+,/;<=>[]^|<SPACE>b!#$%&'()*-.0:?@\\_`{}~<ENTER>", "AB!#$%&'()*-.0:?@\\_`{}~", 0, 0, 0,
         'Z'},
        {"Backspace on an empty text does nothing", TextEditor::FileName, "",
         "<BKSP><BKSP>x<BKSP>y<ENTER>", "Y", 0, 0, 0, 'Z'},
        {"Esc ends the file-name entry without a flag", TextEditor::FileName, "A", "b<ESC>c", "AB",
         0, 0, 0, 'c'},
        {"Alt-X ends it", TextEditor::FileName, "", "x<ALT-X>y", "X", 0, 0, 1, 'y'},
        {"other extended keys are ignored", TextEditor::FileName, "", "<UP><F10>x<ENTER>", "X", 0,
         0, 0, 'Z'},
        {"the fast track's Space ends with 1", TextEditor::FastTrackFileName, "F", "1<SPACE>", "F1",
         1, 0, 0, 'Z'},
        {"the fast track's first Enter returns 0", TextEditor::FastTrackFileName, "F", "<ENTER>",
         "F", 0, 0, 0, 'Z'},
        {"the fast track's Esc sets returntomenu", TextEditor::FastTrackFileName, "F", "x<ESC>",
         "FX", 0, 1, 0, 'Z'},
        {"the cipher editor reads every key in the loop", TextEditor::CipherName, "", "<ENTER>", "",
         0, 0, 0, 'Z'},
        {"cipher names take 33-127 but not Space", TextEditor::CipherName, "",
         "aes<SPACE>+/|<ENTER>", "AES+/|", 0, 0, 0, 'Z'},
        {"the cipher editor's Esc sets returntomenu", TextEditor::CipherName, "", "x<ESC>", "X", 0,
         1, 0, 'Z'},
    };
    for (const TextCase& c : cases) {
        clear_keys();
        state().returntomenu = state().finishedprogram = 0;
        // Room for the 33 characters allowed in the call below and the closing NUL.
        char buffer[34];
        std::snprintf(buffer, sizeof buffer, "%s", c.start);
        type_keys(c.keys + "Z");  // the Z is left unread
        const int result = quarvel::edit_text(c.editor, 100, 100, 33, buffer);
        EXPECT_STREQ(buffer, c.text) << c.why;
        EXPECT_EQ(result, c.result) << c.why;
        EXPECT_EQ(state().returntomenu, c.returntomenu) << c.why;
        EXPECT_EQ(state().finishedprogram, c.finishedprogram) << c.why;
        ASSERT_TRUE(kbhit()) << c.why;
        EXPECT_EQ(getch(), c.next) << c.why;
    }
}

TEST_F(EntryFields, CharactersPastTheLimitAreRefusedWithATone) {
    // The data-file name's field of 33, the report file's buffer of 12 (in a
    // wider field), a cipher name's 24 and a narrow field: the letters past
    // the limit are refused one by one with a tone, the entry goes on and
    // ends with Enter, and nothing typed spills into the next screen.
    char cipher[25] = "", narrow[26] = "";
    // The refused count is the number of letters typed past the limit: 35 - 33 = 2 for the data
    // file, 30 - 24 = 6 for the cipher name. In the report case ABCDEFGH.DAT fills the 12 places,
    // x and y are refused, Backspace takes the T away and z then fits, giving ABCDEFGH.DAZ.
    struct Case {
        const char* why;
        std::string keys;
        std::function<void()> edit;
        std::function<std::string()> text;
        std::string expected;
        std::size_t refused;
    } cases[] = {
        {"data file", std::string(35, 'q') + "<ENTER>",
         [] { getfilename(100, 100, 33, state().inbuffer); },
         [] { return std::string(state().inbuffer); }, std::string(33, 'Q'), 2},
        {"report file", "abcdefgh.datxy<BKSP>z<ENTER>",
         [] { getfilename(100, 100, 33, state().outbuffer); },
         [] { return std::string(state().outbuffer); }, "ABCDEFGH.DAZ", 2},
        {"cipher name", std::string(30, 'c') + "<ENTER>",
         [&] { getciphername(100, 100, 24, cipher); }, [&] { return std::string(cipher); },
         std::string(24, 'C'), 6},
        {"narrow field", "abcd<ENTER>", [&] { getciphername(100, 100, 3, narrow); },
         [&] { return std::string(narrow); }, "ABC", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        clear_keys();
        clear_recorded_tones();
        type_keys(c.keys + "n");
        c.edit();
        EXPECT_EQ(c.text(), c.expected);
        EXPECT_EQ(recorded_tones().size(), c.refused);
        // Had the entry ended at the limit, a refused letter or the Enter would be next in the
        // queue instead of the n.
        EXPECT_EQ(getch(), 'n') << "the entry ended before its Enter";
    }
}

// With x1 = y1 = 100 and 10 letters the bar ends at x = 100 + 90 + 5 = 195 and y = 118, so column
// 196 is the first one outside it.
TEST_F(EntryFields, TextFieldIsRedrawnInCyanWithTheText) {
    use_vga_colour();
    setcolor(YELLOW);
    type_keys("ab<ENTER>");
    getfilename(100, 100, 10, state().inbuffer);
    // The bar (x1-5, y1-5)-(x1+9*letters+5, y1+18) and the text on it.
    EXPECT_EQ(at(95, 95), CYAN);
    EXPECT_EQ(at(195, 118), CYAN);
    EXPECT_EQ(at(196, 118), BLACK);
    // The text area is 21 columns by 16 rows, 336 pixels. Some must differ from the cyan, and
    // those that do must be exactly the yellow ones.
    EXPECT_GT(not_colour(100, 100, 120, 115, CYAN), 0);
    // Every pixel of the text area is the field's cyan or the text's yellow.
    EXPECT_EQ(not_colour(100, 100, 120, 115, CYAN),
              21 * 16 - not_colour(100, 100, 120, 115, YELLOW));
    EXPECT_EQ(getcolor(), YELLOW);
}

// The Poker dialog puts the whole file's bits in place of a typed "0": the
// field shows them alone.
TEST_F(EntryFields, ANumberFieldShownAnewHoldsOnlyItsNewText) {
    use_vga_colour();
    setcolor(WHITE);
    small_font(3, 2);
    type_keys("0<ENTER>");
    getnumber(305, 210, 0, 0);
    show_number_field(305, 210, "8000");
    const auto shown = screen();
    // The same field drawn on an empty screen is the reference: a pixel left over from the typed 0
    // would show up as a difference.
    cleardevice();
    show_number_field(305, 210, "8000");
    EXPECT_EQ(changed(shown).count, 0);
}

TEST_F(EntryFields, F1InATextEditorShowsHelp99AndRedrawsTheBottomTexts) {
    for (int vga : {1, 0}) {
        closegraph();
        open_screen(vga);
        patterned_screen();
        setcolor(YELLOW);
        // The Esc closes the help and not the entry, so the b still reaches the field and the text
        // is AB.
        type_keys("a<F1>x<ESC>b<ENTER>");  // x is read and ignored by the help wait
        getfilename(100, 60, 20, state().inbuffer);
        EXPECT_STREQ(state().inbuffer, "AB") << vga;
        EXPECT_TRUE(state().thirdimage.empty());
        EXPECT_EQ(quarvel::message_line(2), "F1 help");  // file 1 read again
        const int maxy = getmaxy();
        // The outlined bar of line 2 and, in 640x480, the rectangle of line 1.
        EXPECT_EQ(at(190, maxy - 17), vga ? LIGHTGRAY : WHITE);
        EXPECT_EQ(at(300, maxy - 5), BLACK);
        if (vga) {
            EXPECT_EQ(at(190, 442), LIGHTGRAY);
        }
        EXPECT_EQ(at(160, vga ? 447 : 314), BLACK);  // the notice area is cleared
        // The name lives in state() and is the starting text of the next entry, so without this
        // the 640x350 pass would begin with AB.
        state().inbuffer[0] = '\0';
    }
}

// The cipher and fast-track editors have help of their own: nothing of the
// data-file page is drawn, the screen comes back around the field, and the
// text typed after the help keeps its colour.
TEST_F(EntryFields, F1InTheOtherTextEditorsLeavesOnlyTheField) {
    using quarvel::TextEditor;
    for (int vga : {1, 0}) {
        for (TextEditor editor : {TextEditor::CipherName, TextEditor::FastTrackFileName}) {
            SCOPED_TRACE(std::to_string(vga) + (editor == TextEditor::CipherName ? " cipher" : ""));
            closegraph();
            open_screen(vga);
            patterned_screen();
            const std::vector<uint8_t> before = screen();
            setcolor(WHITE);
            type_keys("a<F1>x<ESC>b<ENTER>");
            char name[26] = "";
            quarvel::edit_text(editor, 100, 60, 20, name);
            EXPECT_STREQ(name, "AB");
            EXPECT_TRUE(state().thirdimage.empty());
            const Change drawn = changed(before);
            // For 20 letters at (100, 60) the bar formula gives (95, 55)-(285, 78). The limits add
            // five pixels at the left and right and none above or below.
            EXPECT_GE(drawn.left, 90);
            EXPECT_LE(drawn.right, 100 + 9 * 20 + 10);
            EXPECT_GE(drawn.top, 55);
            EXPECT_LE(drawn.bottom, 60 + 18);
            // Counts the pixels that are not yellow: 21 * 16 is the whole area, so the text typed
            // after the help has not turned yellow.
            EXPECT_EQ(not_colour(100, 60, 120, 75, YELLOW), 21 * 16);
            EXPECT_EQ(getcolor(), WHITE);
        }
    }
}

// Both editors leave their digits in state().numberbuffer but end differently. The twelfth digit
// ends getnumber and is dropped; the fourth ends getnum with room for 3 and is kept. With fflag 1
// getnumber starts from the digits already there and also ends on Esc, the arrows and F10, setting
// that key's flag; with fflag 0 it starts empty and ignores them.
TEST_F(EntryFields, NumberEditorKeys) {
    struct Case {
        const char* why;
        bool getnum;   // getnum(digits 3), else getnumber
        int8_t fflag;  // getnumber
        const char* start;
        std::string keys;
        const char* text;
        int8_t ProgramState::*flag;
    };
    // In the case with three Backspaces the first two empty the 12, the third finds nothing to
    // remove, and the 3 is then the whole text.
    const Case cases[] = {
        {"fflag 0 starts empty", false, 0, "77", "12<ENTER>", "12", nullptr},
        {"twelve digits end with eleven kept", false, 0, "", "123456789012", "12345678901",
         nullptr},
        {"fflag 0 ignores Esc and arrows", false, 0, "",
         "1<ESC><UP><F10>a2<BKSP><BKSP><BKSP>3<ENTER>", "3", nullptr},
        {"fflag 1 starts from the digits there", false, 1, "40", "0<ENTER>", "400", nullptr},
        {"fflag 1: Up ends", false, 1, "4", "<UP>", "4", &ProgramState::up},
        {"fflag 1: Down ends", false, 1, "", "<DOWN>", "", &ProgramState::down},
        {"fflag 1: Left ends", false, 1, "", "<LEFT>", "", &ProgramState::left},
        {"fflag 1: Right ends", false, 1, "", "<RIGHT>", "", &ProgramState::right},
        {"fflag 1: F10 ends", false, 1, "", "<F10>", "", &ProgramState::F10},
        {"fflag 1: Esc ends", false, 1, "5", "<ESC>", "5", &ProgramState::returntomenu},
        {"Alt-X ends", false, 0, "", "9<ALT-X>", "9", &ProgramState::finishedprogram},
        {"getnum starts from the digits there", true, 0, "1", "2<ENTER>", "12", nullptr},
        {"getnum ignores Esc and arrows", true, 0, "", "<ESC><UP>7<ENTER>", "7", nullptr},
        {"getnum's fourth digit ends and is kept", true, 0, "", "1234", "1234", nullptr},
        {"getnum's Alt-X", true, 0, "", "<ALT-X>", "", &ProgramState::finishedprogram},
        {"getnum with a long start never overflows", true, 0, "123456789012", "3", "123456789012",
         nullptr},
    };
    for (const Case& c : cases) {
        clear_keys();
        // A flag left at 1 by the case before could otherwise be counted against this one.
        for (auto f : kKeyFlags) state().*f = 0;
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "%s", c.start);
        type_keys(c.keys + "Z");
        if (c.getnum)
            getnum(300, 200, 3, 3, 0);
        else
            getnumber(300, 200, 0, c.fflag);
        EXPECT_STREQ(state().numberbuffer, c.text) << c.why;
        // A null flag matches no member, so all of them must be 0; otherwise the named one must be
        // 1 and the rest 0.
        for (auto f : kKeyFlags) EXPECT_EQ(state().*f, f == c.flag ? 1 : 0) << c.why;
        EXPECT_EQ(getch(), 'Z') << c.why;
    }
}

TEST_F(EntryFields, NumberEditorF1ShowsTheCallersHelpAndBlinksAgain) {
    use_vga_colour();
    patterned_screen();
    const auto before = screen();
    type_keys("1<F1><ESC>2<ENTER>");
    getnumber(300, 60, 5, 0);  // help 5: (100, 200)-(445, 322)
    EXPECT_STREQ(state().numberbuffer, "12");
    EXPECT_TRUE(state().thirdimage.empty());
    // The help window came and went: only the field changed.
    const Change c = changed(before);
    // Help 5 starts at x = 100 and reaches down to row 322, so a left edge of at least 295 and a
    // bottom of at most 81 show that nothing of it remains.
    EXPECT_GE(c.left, 295);
    EXPECT_LE(c.bottom, 60 + 21);
    EXPECT_EQ(getcolor(), WHITE);
    // The field: bar (x1-5, y1-5)-(x1+113, y1+12), in cyan.
    EXPECT_EQ(at(295, 55), CYAN);
    EXPECT_EQ(at(413, 72), CYAN);
}

// A monochrome number field on a black fill shows where it is: its sides and
// foot are drawn in the text's colour.
TEST_F(EntryFields, MonochromeNumberFieldShowsItsSidesAndFoot) {
    state().prettycolors = 0;
    // With a black fill on a black screen the bar itself cannot be seen, so the lines checked
    // below are what marks the field.
    setfillstyle(EMPTY_FILL, BLACK);
    setcolor(WHITE);
    type_keys("<ENTER>");
    getnum(450, 300, 2, 7, 0);
    EXPECT_EQ(at(445, 303), WHITE);  // left side, (x1 - 5, y1 - 5) ... (x1 - 5, y1 + 12)
    EXPECT_EQ(at(448, 312), WHITE);  // foot
    EXPECT_EQ(at(448, 295), BLACK);  // no top: the digits reach it
}

// The two calls differ only in the last argument: with 0 the red block stays as it was, with 1 all
// of it is black afterwards.
TEST_F(EntryFields, GetnumClearsTheMessageAreaAfterEachKeyWhenAsked) {
    use_vga_colour();
    setfillstyle(SOLID_FILL, RED);
    bar(17, 375, 397, 420);
    type_keys("1<ENTER>");
    getnum(450, 300, 2, 7, 0);
    EXPECT_EQ(not_colour(17, 375, 397, 420, RED), 0);
    type_keys("1<ENTER>");
    getnum(450, 300, 2, 7, 1);
    EXPECT_EQ(not_colour(17, 375, 397, 420, BLACK), 0);
}

}  // namespace

namespace {

// Each window must change exactly its own rectangle while it is open and leave no changed pixel
// once closed. The three report windows share one rectangle and one close function.
TEST_F(EntryFields, FileErrorWindowsSaveTheirAreaAndPutItBack) {
    write_file("mess02.msg", "REPORT FILE\ncannot be opened\nPress Esc\n");
    write_file("mess03.msg", "DATA FILE\nnot opened\nsmall\ncheck\nthe name\nPress Esc\n");
    struct Case {
        const char* name;
        void (*open)();
        void (*close)();
        quarvel::Rect area;
        // The report windows end at row 352, below the last row, 349, of the 640x350 layout;
        // raised by 20 they end at 332. The data file's window ends at 320 and stays where it is.
        int raised;  // in the 640x350 layout, to end on the screen
    };
    const Case cases[] = {
        {"data file", openfileerrormessage, closefileerrormessage, {100, 200, 540, 320}, 0},
        {"report file", openoutfileerrormessage, closeoutfileerrormessage, {78, 248, 522, 352}, 20},
        {"report write",
         openreportwriteerrormessage,
         closeoutfileerrormessage,
         {78, 248, 522, 352},
         20},
        {"report is data",
         openreportisdataerrormessage,
         closeoutfileerrormessage,
         {78, 248, 522, 352},
         20},
    };
    for (int vga : {1, 0}) {
        closegraph();
        open_screen(vga);
        for (const Case& c : cases) {
            patterned_screen();
            const auto before = screen();
            c.open();
            const quarvel::Rect area = vga ? c.area : c.area.moved(0, -c.raised);
            const Change change = changed(before);
            EXPECT_EQ(change.left, area.left) << c.name;
            EXPECT_EQ(change.top, area.top) << c.name;
            EXPECT_EQ(change.right, area.right) << c.name;
            EXPECT_EQ(change.bottom, area.bottom) << c.name;
            EXPECT_LE(area.bottom, getmaxy()) << c.name;
            EXPECT_EQ(at(area.left + 2, area.top + 2), YELLOW) << c.name;
            EXPECT_EQ(getcolor(), YELLOW) << c.name;
            // The covered area is kept in firstimage while the window is open; the close draws it
            // back and empties the slot for the next case.
            EXPECT_FALSE(state().firstimage.empty()) << c.name;
            c.close();
            EXPECT_EQ(changed(before).count, 0) << c.name;
            EXPECT_TRUE(state().firstimage.empty()) << c.name;
        }
    }
}

}  // namespace

}  // namespace quarvel

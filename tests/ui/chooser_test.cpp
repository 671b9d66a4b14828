/*
 * Drives makeachoice(), which shows one of several lists picked by a code, steps through it on key
 * presses and returns the chosen index. The tests queue the keys first, then call it, and compare
 * the return value with what it stored in the shared state, the tones it sounded and the pixels it
 * left. Selections stay in the state between calls, so a later call starts where an earlier one
 * ended unless the test sets the selection back. The cipher lists come from cphnames.rst, whose
 * reader is also tested directly with irregular contents.
 */
#include "ui/chooser.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/ui/ui_fixture.h"

namespace quarvel {

namespace {

// The pixel checks are offsets from this position, so they follow if it moves.
constexpr int kX = 200, kY = 200;

class Chooser : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string names;
        for (const char* name : {"Frequency", "Binary Derivative", "Change Point", "Poker", "Runs",
                                 "Sequence Complexity", "Linear Complexity", "Universal"})
            names += std::string(name) + "\r\n";
        // The order gives the indices expected below: 3 is Poker and 5 is Sequence Complexity.
        write_file("mess0043.msg", names);
    }
    // A count of 3 gives the lines "C0 0", "C1 1" and "C2 2", so a name shows its own index.
    static std::string names_file(int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "C" + std::to_string(i) + " " + std::to_string(i) + "\n";
        return text;
    }
    // The colour of the end marker's box.
    static int marker() { return at(kX - 12, kY + 16); }
};

struct ChoiceCase {
    const char* why;
    int8_t code;
    std::string keys;
    int result;
    std::vector<Tone> tones;
};

TEST_F(Chooser, KeysStepCommitAndSound) {
    state().bitsize = {"8000", "80000", "160000"};
    // The last valid index, not the number of items: 2 for three sizes.
    state().last_item_bitsize = 2;
    state().handorblocksize = {"4", "16"};
    state().last_item_handorblocksize = 1;
    // Large enough for the full universal list of eight sizes, so Down has an item to step to.
    state().smallestfilesize = 1292800;
    // These flags pick the tests that code 10 lists. Its second item is therefore test 5, and that
    // number is returned, not the position 1 in the list.
    state().yesno[2] = state().yesno[5] = 1;
    write_file("cphnames.rst", names_file(3));
    const ChoiceCase cases[] = {
        {"tests: Down twice", 0, "<DOWN><DOWN><ENTER>", 2, {}},
        {"tests: Up at the first sounds 225 Hz", 0, "<UP><ENTER>", 0, {{225, 500}}},
        {"tests: Left and Right step", 0, "<RIGHT><RIGHT><LEFT><ENTER>", 1, {}},
        {"tests: Down at the last sounds 220 Hz",
         0,
         "<DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><ENTER>",
         7,
         {{220, 500}}},
        {"tests: other keys are ignored", 0, "x<SPACE><F1><DOWN><ENTER>", 1, {}},
        {"bit sizes", 1, "<DOWN><ENTER>", 1, {}},
        {"ciphers", 2, "<DOWN><DOWN><ENTER>", 2, {}},
        // Codes 2 and 3 share their selection: from C2 to "new cipher".
        {"ciphers for saving end with new cipher", 3, "<DOWN><DOWN><ENTER>", 3, {{220, 500}}},
        {"poker starts at 8; Left commits", 4, "<LEFT>", 6, {}},
        {"poker: Up steps", 4, "<UP><UP><ENTER>", 4, {}},
        {"universal: Right commits", 5, "<DOWN><RIGHT>", 1, {}},
        {"hand sizes", 6, "<DOWN><ENTER>", 1, {}},
        {"fast-track tests give the TestId", 10, "<DOWN><ENTER>", 5, {}},
    };
    for (const ChoiceCase& c : cases) {
        // Every case from the first item (poker: from hand size 8).
        if (c.code == 0) state().current_testname_selection = 0;
        // Codes other than 0 and 4 go on from the stored selection. The code 3 case starts at 2,
        // left by code 2: the first Down reaches 3, the second sounds the tone at the end, and
        // Enter returns 3.
        if (c.code == 4) state().current_poker_handsize_selection = 6;
        clear_recorded_tones();
        clear_keys();
        // The extra Z must still be waiting after the call, which shows that the choice ended on
        // its committing key and took no key beyond it.
        type_keys(c.keys + "Z");
        EXPECT_EQ(makeachoice(c.code, kX, kY), c.result) << c.why;
        EXPECT_EQ(recorded_tones(), c.tones) << c.why;
        EXPECT_EQ(getch(), 'Z') << c.why;
        EXPECT_EQ(state().returntomenu + state().finishedprogram + state().F10, 0) << c.why;
    }
    // Left by the last code 0 case. Code 10 ran later and changed the test's name but not this
    // selection, so the name below belongs to index 5 while this stays at 1.
    EXPECT_EQ(state().current_testname_selection, 1);
    EXPECT_STREQ(state().resultstestname, "Sequence Complexity");  // code 10 came last
    EXPECT_EQ(state().current_bitsize_selection, 1);
    EXPECT_EQ(state().current_bitsize, 80000);  // above 32767, in full
    EXPECT_EQ(state().current_ciphername_selection, 3);
    EXPECT_STREQ(state().pastresultsfilename, "new cipher");
    EXPECT_EQ(state().current_poker_handsize_selection, 4);
    EXPECT_EQ(state().current_universal_blocksize_sele, 1);
    EXPECT_EQ(state().right, 1);
    EXPECT_EQ(state().current_handorblocksize_selectio, 1);
    EXPECT_EQ(state().current_handorblocksize, 16);
}

TEST_F(Chooser, LeavingKeysCommitTheItemShownAndSetTheirFlag) {
    struct Case {
        std::string key;
        // A pointer to member lets one loop check a different flag for each key.
        int8_t ProgramState::*flag;
    };
    const Case cases[] = {{"<ESC>", &ProgramState::returntomenu},
                          {"<ALT-X>", &ProgramState::finishedprogram},
                          {"<F10>", &ProgramState::F10}};
    for (const Case& c : cases) {
        state().current_testname_selection = 0;
        type_keys("<DOWN><DOWN><DOWN>" + c.key);
        // Three Downs from 0 reach 3, and the leaving key must store that item just as Enter
        // would.
        EXPECT_EQ(makeachoice(0, kX, kY), 3) << c.key;
        EXPECT_EQ(state().*c.flag, 1) << c.key;
        EXPECT_EQ(state().current_testname_selection, 3) << c.key;
        EXPECT_STREQ(state().resultstestname, "Poker") << c.key;
    }
}

TEST_F(Chooser, RemembersSelectionsAndStartsThere) {
    state().current_testname_selection = 5;
    type_keys("<ENTER>");
    EXPECT_EQ(makeachoice(0, kX, kY), 5);
    state().current_testname_selection = 9;  // beyond the list: from the first
    type_keys("<ENTER>");
    EXPECT_EQ(makeachoice(0, kX, kY), 0);
    state().current_poker_handsize_selection = 12;  // beyond: hand size 8
    type_keys("<ENTER>");
    EXPECT_EQ(makeachoice(4, kX, kY), 6);
    // Code 10 always starts at its first item.
    state().yesno[1] = state().yesno[7] = 1;
    type_keys("<ENTER>");
    // The list holds tests 1 and 7, so Enter alone returns the first of them, 1.
    EXPECT_EQ(makeachoice(10, kX, kY), 1);
}

TEST_F(Chooser, EndMarkers) {
    state().bitsize = {"8"};
    state().last_item_bitsize = 0;
    type_keys("<ENTER>");
    makeachoice(1, kX, kY);
    EXPECT_EQ(marker(), BROWN);  // one item: the diamond
    EXPECT_EQ(at(kX - 13 + 3, kY + 4 + 3), WHITE);

    type_keys("<ENTER>");
    state().current_testname_selection = 0;
    makeachoice(0, kX, kY);
    EXPECT_EQ(marker(), LIGHTRED);  // the first of several: the down arrow
    type_keys("<DOWN><ENTER>");
    state().current_testname_selection = 0;
    makeachoice(0, kX, kY);
    EXPECT_EQ(marker(), BLUE);  // between: no glyph
    // Counts the pixels in the marker's area that are not background; one stray pixel of an arrow
    // left from the previous item would fail this.
    EXPECT_EQ(not_colour(kX - 14, kY - 5, kX - 5, kY + 18, BLUE), 0);
    state().current_testname_selection = 7;
    type_keys("<ENTER>");
    makeachoice(0, kX, kY);
    EXPECT_EQ(marker(), LIGHTMAGENTA);  // the last: the up arrow
    // The field, and the state left for the callers.
    EXPECT_EQ(at(kX - 4, kY - 5), CYAN);
    // The field's right edge is 200 + 234 + 5 = 439; column 440 must already be untouched black.
    EXPECT_EQ(at(kX + 9 * 26 + 5, kY + 18), CYAN);
    EXPECT_EQ(at(kX + 9 * 26 + 6, kY + 18), BLACK);
    fillsettingstype fill;
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, SOLID_FILL);
    EXPECT_EQ(fill.color, BLUE);
    textsettingstype t;
    gettextsettings(&t);
    EXPECT_EQ(t.font, SMALL_FONT);
}

TEST_F(Chooser, UniversalBlockSizesFollowTheSmallestFile) {
    struct Case {
        int32_t size;
        int last;
    };
    // The sizes sit on both sides of a step: 8079 offers only the first block size, 8080 adds the
    // second, and 20200 adds the third.
    for (const Case& c : {Case{3030, 0}, Case{8079, 0}, Case{8080, 1}, Case{20199, 1},
                          Case{20200, 2}, Case{1292799, 6}, Case{1292800, 7}, Case{99999999, 7}}) {
        state().smallestfilesize = c.size;
        // Without this, a row would start from the selection the previous row committed.
        state().current_universal_blocksize_sele = 0;
        // Nine Downs are more than the seven steps of the longest list, so the result is the last
        // size offered and not the number of presses.
        type_keys("<DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><ENTER>");
        EXPECT_EQ(makeachoice(5, kX, kY), c.last) << c.size;
    }
}

TEST_F(Chooser, CipherListsWithoutAFileOrWithOneItemChooseAtOnce) {
    const auto before = screen();
    // Code 2 has to come first while the file is missing, because code 3 creates it. No key is
    // queued for these calls, since a single choice is taken without waiting.
    EXPECT_EQ(makeachoice(2, kX, kY), 0);
    EXPECT_STREQ(state().pastresultsfilename, "default");
    EXPECT_FALSE(std::filesystem::exists("cphnames.rst"));
    // A selection beyond the one-item list must come back as 0, even though no list is shown.
    state().current_ciphername_selection = 4;
    EXPECT_EQ(makeachoice(3, kX, kY), 0);
    EXPECT_STREQ(state().pastresultsfilename, "new cipher");
    EXPECT_EQ(state().current_ciphername_selection, 0);
    EXPECT_TRUE(std::filesystem::exists("cphnames.rst"));
    EXPECT_EQ(std::filesystem::file_size("cphnames.rst"), 0u);
    EXPECT_EQ(makeachoice(2, kX, kY), 0);  // an empty list of names
    EXPECT_STREQ(state().pastresultsfilename, "default");
    write_file("cphnames.rst", "DES 0\n");
    EXPECT_EQ(makeachoice(2, kX, kY), 0);
    EXPECT_STREQ(state().pastresultsfilename, "DES");
    EXPECT_EQ(changed(before).count, 0);  // nothing was drawn
    EXPECT_FALSE(kbhit());
}

// A list whose last line has no line end (written by hand, or cut short):
// saving counts that cipher, so the retrieval's chooser offers it.
TEST_F(Chooser, CipherOnAnUnendedLastLineIsOffered) {
    write_file("cphnames.rst", "AES 0\nDES 1");
    type_keys("<DOWN><ENTER>");
    EXPECT_EQ(makeachoice(2, kX, kY), 1);
    EXPECT_STREQ(state().pastresultsfilename, "DES");
    EXPECT_FALSE(kbhit());
}

TEST_F(Chooser, EveryCipherNameIsOfferedPastTheEightSlots) {
    write_file("cphnames.rst", names_file(500));
    std::string keys;
    for (int i = 0; i < 499; ++i) keys += "<DOWN>";
    // The 499 Downs reach the last name and one more reaches "new cipher" at 500. That is a step
    // and not a press past the end, so no tone is expected.
    type_keys(keys + "<DOWN><ENTER>");
    EXPECT_EQ(makeachoice(3, kX, kY), 500);  // "new cipher" after 500 names
    EXPECT_STREQ(state().pastresultsfilename, "new cipher");
    EXPECT_TRUE(recorded_tones().empty());
    // Starts from the remembered 500, so a single Up gives 499.
    type_keys("<UP><ENTER>");
    EXPECT_EQ(makeachoice(3, kX, kY), 499);
    EXPECT_STREQ(state().pastresultsfilename, "C499");
}

TEST_F(Chooser, CipherNamesFileFormsAreReadSafely) {
    const std::string long_name(40, 'L');
    // A name is the first word of its line, after leading blanks, cut to 25 characters. The blank
    // line gives an empty name so that later names keep their indices, and the rest of the
    // 200-character line must not turn into further names.
    write_file("cphnames.rst", "  AES 0\r\n\nBLOWFISH\t2\n" + long_name + " 3\n" +
                                   std::string(200, 'X') + " 4\nSERPENT 5\nUNENDED 6");
    std::FILE* file = std::fopen("cphnames.rst", "r");
    const auto names = quarvel::read_cipher_names(file);
    std::fclose(file);
    // The last line without its line end is read too: saving counts it, so
    // the choosers offer it.
    EXPECT_EQ(names, (std::vector<std::string>{"AES", "", "BLOWFISH", std::string(25, 'L'),
                                               std::string(25, 'X'), "SERPENT", "UNENDED"}));

    std::string binary;
    // The factor 53 is odd, so 256 bytes in a row take each byte value once, NUL and line ends
    // included. Only the name length is checked for such input.
    for (int i = 0; i < 6000; ++i) binary += static_cast<char>((i * 53 + 3) % 256);
    write_file("cphnames.rst", binary);
    file = std::fopen("cphnames.rst", "r");
    for (const std::string& name : quarvel::read_cipher_names(file)) EXPECT_LE(name.size(), 25u);
    std::fclose(file);

    // NUL bytes end no line, so the names after them keep their indices.
    constexpr char kNulLines[] = "\0\0 0\nD\0ES 1\nAES 2\n";
    // The length is passed because a string built from the pointer alone would stop at the first
    // NUL and be empty; the 1 taken off is the literal's own terminator.
    write_file("cphnames.rst", std::string(kNulLines, sizeof kNulLines - 1));
    file = std::fopen("cphnames.rst", "r");
    EXPECT_EQ(quarvel::read_cipher_names(file), (std::vector<std::string>{"", "D", "AES"}));
    std::fclose(file);
}

TEST_F(Chooser, CodesWithoutAListChooseNothing) {
    const auto before = screen();
    // The result 0 is also the index of a first item, so the return value alone does not tell a
    // caller that there was no list.
    for (int8_t code : {7, 8, 9, 11, -1}) EXPECT_EQ(makeachoice(code, kX, kY), 0);
    EXPECT_EQ(makeachoice(10, kX, kY), 0);  // no test chosen for the fast track
    state().last_item_bitsize = 3;          // more than the block holds
    EXPECT_EQ(makeachoice(1, kX, kY), 0);
    // Covers the calls above together: one that drew a window and left it would show up here.
    EXPECT_EQ(changed(before).count, 0);
}

}  // namespace

}  // namespace quarvel

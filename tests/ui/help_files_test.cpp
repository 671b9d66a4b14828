/*
 * Feeds small texts to the help-file readers and compares the lines that come back. A test writes
 * its text as help file 0, openfile puts the open stream into state().infile, and one of three
 * readers takes it from there: for a section, a block or the whole file. The stream stays with the
 * caller, so the tests close it and clear the shared pointer after reading.
 */
#include "ui/help_files.h"

#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace quarvel {

namespace {

using Lines = std::vector<std::string>;

class HelpFiles : public UiTest {
  protected:
    // Help file 0 ("help.hlp") holding `text`, opened into infile.
    static void open_help(const std::string& text) {
        write_file("help.hlp", text);
        openfile(0);
        ASSERT_NE(state().infile, nullptr);
    }
    static Lines section(const std::string& text, const char* marker) {
        open_help(text);
        Lines lines = quarvel::read_help_section(state().infile, marker);
        std::fclose(state().infile);
        state().infile = nullptr;
        return lines;
    }
    static Lines block(const std::string& text, const char* marker, char end = '#') {
        open_help(text);
        Lines lines = quarvel::read_help_block(state().infile, marker, end);
        std::fclose(state().infile);
        state().infile = nullptr;
        return lines;
    }
};

TEST_F(HelpFiles, TableNamesTheFifteenFiles) {
    EXPECT_STREQ(quarvel::help_file_name(0), "help.hlp");
    EXPECT_STREQ(quarvel::help_file_name(5), "helpwind.hlp");
    EXPECT_STREQ(quarvel::help_file_name(14), "helppstr.hlp");
    EXPECT_EQ(quarvel::help_file_name(15), nullptr);
    EXPECT_EQ(quarvel::help_file_name(-1), nullptr);
}

// A huge file is read up to its first mebibyte only.
TEST_F(HelpFiles, ReadingStopsAfterTheFirstMebibyte) {
    // The filler alone is 1 << 20 = 1048576 characters, so what follows it lies past the limit. A
    // section goes on at a later marker of the same name, so the first check would also return
    // "late" if reading went further.
    const std::string filler(1 << 20, 'x');  // lines of 79 characters
    EXPECT_EQ(section("#A\nfirst\n#\n" + filler + "\n#A\nlate\n#\n", "#A"), Lines{"first"});
    EXPECT_EQ(section(filler + "\n#B\nlate\n#\n", "#B"), Lines{});
    EXPECT_EQ(section("#B\nearly\n#\n" + filler, "#B"), Lines{"early"});
}

TEST_F(HelpFiles, SectionRules) {
    struct Case {
        const char* why;
        const char* marker;
        std::string text;
        Lines expected;
    };
    const Case cases[] = {
        {"only the marker's characters count",
         "#p1",
         "#p1 Poker test\r\none\r\ntwo\r\n#r1\r\nrun\r\n",
         {"one", "two"}},
        {"a second marker right after the section ends it and is not a marker",
         "#f1",
         "#f1\na\nb\n#f1\nc\n",
         {"a", "b"}},
        {"after another # line the marker starts a further run",
         "#f1",
         "#f1\na\nb\n#x\n#f1\nc\n",
         {"a", "b", "c"}},
        {"a marker on the last line gives nothing", "#f1", "#b1\nx\n#f1", {}},
        {"a missing section gives nothing", "#f1", "#b1\nx\n", {}},
        {"the section runs to the end of the file", "#f1", "#f1\na\nlast", {"a", "last"}},
    };
    for (const Case& c : cases) EXPECT_EQ(section(c.text, c.marker), c.expected) << c.why;
}

TEST_F(HelpFiles, LongLinesAreReadInPiecesOf79) {
    const std::string hundred(100, 'h');
    // A piece holds at most 79 characters, so the 100 come back as 79 + 21, and the next line
    // starts a piece of its own.
    EXPECT_EQ(section("#f1\n" + hundred + "\nnext\n", "#f1"),
              (Lines{std::string(79, 'h'), std::string(21, 'h'), "next"}));
    // A piece that begins with "#" ends the section there.
    const std::string ends = std::string(79, 'e') + "#rest\nnot shown\n";
    EXPECT_EQ(section("#f1\n" + ends, "#f1"), (Lines{std::string(79, 'e')}));
    // A line of 79 characters and its line end: the line end is a piece.
    EXPECT_EQ(section("#f1\n" + std::string(79, 'n') + "\n", "#f1"),
              (Lines{std::string(79, 'n'), ""}));
}

// Unlike a section, a block does not go on at a second marker of its name, so "again" is not
// returned. The end character is a parameter: the @0 block is read with @ as its end.
TEST_F(HelpFiles, BlocksEndAtTheFirstEndMarkWithoutContinuing) {
    const std::string text = "#0 Frequency\nfreq\n#1\nbin\n#0\nagain\n@0\nsmall\n";
    EXPECT_EQ(block(text, "#0"), (Lines{"freq"}));
    EXPECT_EQ(block(text, "#1"), (Lines{"bin"}));
    EXPECT_EQ(block(text, "@0", '@'), (Lines{"small"}));
    EXPECT_EQ(block(text, "#9"), Lines{});
}

TEST_F(HelpFiles, WholeFileKeepsMarkerLines) {
    open_help("#d\none\r\ntwo");
    EXPECT_EQ(quarvel::read_help_lines(state().infile), (Lines{"#d", "one", "two"}));
    std::fclose(state().infile);
    state().infile = nullptr;
}

TEST_F(HelpFiles, BinaryAndEmptyFilesAreReadSafely) {
    // Because 101 is odd, the steps run through all 256 byte values, starting 7, 108, 209, 54.
    // NUL, line ends and # are therefore among the data, and still no piece may exceed 79
    // characters.
    std::string binary = "#f1\n";
    for (int i = 0; i < 4000; ++i) binary += static_cast<char>((i * 101 + 7) % 256);
    for (const std::string& line : section(binary, "#f1")) EXPECT_LE(line.size(), 79u);
    EXPECT_EQ(section("", "#f1"), Lines{});
}

TEST_F(HelpFiles, AMissingFileEndsTheProgramAfterAKeyNamingIt) {
    // The key is queued beforehand because the program waits for one after its message and before
    // it ends.
    push_key(key::Esc);
    testing::internal::CaptureStderr();
    const auto end = program_end_of([] { openfile(5); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "fopen  helpwind.hlp  failed.\n");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status(), 0);
    EXPECT_EQ(state().infile, nullptr);
}

}  // namespace

}  // namespace quarvel

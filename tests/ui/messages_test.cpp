/*
 * Checks how numbered message files are named, split into the lines of the shared state().message
 * buffer, and drawn. Most tests write mess01.msg through read() and then look at the buffer, which
 * outlives each read, so a second read in one test lands on top of the first. The failure tests
 * set messagefilename themselves and call readmessages() inside program_end_of, which hands back
 * the program end for inspection.
 */
#include "ui/messages.h"

#include <string>

#include "tests/ui/ui_fixture.h"

namespace quarvel {

namespace {

class Messages : public UiTest {
  protected:
    // Reads message file 1 ("mess01.msg") holding `text`.
    static void read(const std::string& text) {
        write_file("mess01.msg", text);
        quarvel::read_message_file(1);
    }
    static std::string line(int i) { return state().message[i]; }
};

TEST_F(Messages, TableNamesTheIrregularFiles) {
    struct Case {
        int number;
        const char* name;
    };
    const Case cases[] = {{0, "mess0000.msg"},  {1, "mess01.msg"},    {40, "mess40.msg"},
                          {41, "mess0041.msg"}, {47, "mess0047.msg"}, {60, "mess060.msg"},
                          {61, "mess061.msg"},  {65, "mess65.msg"},   {81, "mess81.msg"}};
    for (const Case& c : cases) EXPECT_STREQ(quarvel::message_file_name(c.number), c.name);
    // Numbers with no file, negative ones included, give null, so a caller must test the name
    // before using it.
    for (int number : {-1, 49, 59, 62, 64, 68, 76, 78, 80, 82, 127})
        EXPECT_EQ(quarvel::message_file_name(number), nullptr) << number;
}

TEST_F(Messages, LinesKeepTheirLineEndsAndCrLfIsOneLineEnd) {
    read("first\r\nsecond\r\n\r\nlast without end");
    EXPECT_EQ(line(0), "first\n");
    EXPECT_EQ(line(1), "second\n");
    EXPECT_EQ(line(2), "\n");
    EXPECT_EQ(line(3), "last without end");
    EXPECT_EQ(quarvel::message_line(0), "first");
    EXPECT_EQ(state().messagefilename, 1);
    // The shared file handle is back to null once the read is done.
    EXPECT_EQ(messagefile, nullptr);
}

TEST_F(Messages, LongLinesArePiecesOf109) {
    const std::string l108(108, 'a'), l109(109, 'b'), l150(150, 'c');
    read(l108 + "\n" + l109 + "\n" + l150 + "\r\n");
    EXPECT_EQ(line(0), l108 + "\n");  // 109 with its line end: one line
    EXPECT_EQ(line(1), l109);         // 110: the line end comes in a piece of its own
    EXPECT_EQ(line(2), "\n");
    EXPECT_EQ(line(3), std::string(109, 'c'));
    // The 150 characters split as 109 + 41, and the CR LF after them is stored as one character.
    EXPECT_EQ(line(4), std::string(41, 'c') + "\n");
}

TEST_F(Messages, TheBufferKeepsWhatAShorterFileDoesNotReplace) {
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += "ten " + std::to_string(i) + "\n";
    read(ten);
    read("three 0\nthree 1\nthree 2\n");
    EXPECT_EQ(line(2), "three 2\n");
    for (int i = 3; i < 10; ++i) EXPECT_EQ(line(i), "ten " + std::to_string(i) + "\n");
    read("");  // an empty file changes nothing
    EXPECT_EQ(line(0), "three 0\n");
    EXPECT_EQ(line(9), "ten 9\n");
}

TEST_F(Messages, BadFilesNeverWritePastTheBuffer) {
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "line " + std::to_string(i) + "\n";
    read(twenty);
    EXPECT_EQ(line(15), "line 15\n");  // lines 16 and beyond are ignored

    std::string binary;
    // As 37 is odd, each 256 steps give every byte value once, so NUL, CR and LF all turn up in
    // the middle of the data.
    for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
    read(binary);
    for (const auto& l : state().message) EXPECT_LT(std::char_traits<char>::length(l), 111u);

    // 3000 characters would make 28 pieces; slots 0 to 15 take the first 1744 characters and the
    // rest is dropped.
    read(std::string(3000, 'x'));  // one line without an end: 16 pieces of 109
    EXPECT_EQ(line(15), std::string(109, 'x'));
}

TEST_F(Messages, AMissingFileEndsTheProgramAfterAKeyNamingIt) {
    // Queued beforehand because this ending waits for a key; the kbhit() check at the end shows
    // that it was taken.
    push_key('q');
    state().messagefilename = 43;
    testing::internal::CaptureStderr();
    const auto end = program_end_of([] { readmessages(); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "fopen  mess0043.msg  failed.\n");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status(), 0);
    EXPECT_TRUE(end->shown());
    EXPECT_FALSE(kbhit());
}

TEST_F(Messages, ANumberWithoutAFileEndsTheProgramNamingTheNumber) {
    // No key is queued here: the text is carried by the program end itself, and shown() stays
    // false.
    state().messagefilename = 50;
    const auto end = program_end_of([] { readmessages(); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->line(), "No message file has the number 50\n");
    EXPECT_FALSE(end->shown());
}

TEST_F(Messages, DrawsALineWithoutItsLineEnd) {
    read("Ab\n");
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    quarvel::draw_message_line(0, 100, 100);
    // Two cells of the 8x8 font; the line end draws nothing.
    EXPECT_GT(not_colour(100, 100, 115, 107, BLACK), 0);
    // Column 116 is 100 + 2 * 8, where a third cell would begin if the line end were drawn as a
    // character.
    EXPECT_EQ(not_colour(116, 100, 140, 107, BLACK), 0);
}

}  // namespace

}  // namespace quarvel

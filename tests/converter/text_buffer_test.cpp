// The view's text: pieces, rows, undo and bits. No window needed.
#include "converter/text_buffer.h"

#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace korvane {
namespace {

TEST(TextBufferRows, WrapLinesIntoRowsOfTheViewWidth) {
    // Lines of 200, 2, 0, 96 and 97 characters, the second ending in CR LF.
    TextBuffer buffer;
    const std::string long_line(200, '1');
    // A row holds 96 characters. The first line takes rows at 0, 96 and 192 with its line feed at
    // 200; "ab" starts at 201, the empty line at 205, the 96 zeros at 206, and the 97 ones at 303
    // with one left over at 399.
    buffer.reset(long_line + "\nab\r\n\n" + std::string(96, '0') + "\n" + std::string(97, '1'));
    const std::vector<std::size_t> rows = {0, 96, 192, 201, 205, 206, 303, 399};
    std::vector<std::size_t> walked = {0};
    while (const auto next = buffer.next_row(walked.back())) walked.push_back(*next);
    EXPECT_EQ(walked, rows);
    // Walking back from the last row must meet the same starts in reverse.
    std::vector<std::size_t> back = {rows.back()};
    while (const auto previous = buffer.previous_row(back.back())) back.push_back(*previous);
    EXPECT_EQ(back, std::vector<std::size_t>(rows.rbegin(), rows.rend()));

    // A line end belongs to the row before it: 200 to row 192, and 302, just behind a full row, to
    // row 206. The end of the text at 400 belongs to the last row.
    const struct {
        std::size_t position, row_start;
    } positions[] = {{0, 0},     {95, 0},    {96, 96},   {200, 192}, {203, 201},
                     {205, 205}, {302, 206}, {303, 303}, {399, 399}, {400, 399}};
    for (const auto& p : positions) {
        EXPECT_EQ(buffer.row_start(p.position), p.row_start) << "at " << p.position;
    }
    // The end leaves out the line end, so row 201 ends at 203, before its CR, and the empty row at
    // 205 ends where it starts.
    const struct {
        std::size_t row, end;
    } ends[] = {{0, 96}, {192, 200}, {201, 203}, {205, 205}, {206, 302}, {303, 399}, {399, 400}};
    for (const auto& e : ends) EXPECT_EQ(buffer.row_end(e.row), e.end) << "row " << e.row;

    // CR LF is one character; the line end Enter writes is the text's first.
    EXPECT_EQ(buffer.next_char(203), 205u);
    // Both directions step over CR and LF together, so the cursor never stops at 204 between them.
    EXPECT_EQ(buffer.previous_char(205), 203u);
    EXPECT_EQ(buffer.line_end(), "\n");
    buffer.reset("01\r\n1");
    EXPECT_EQ(buffer.line_end(), "\r\n");
}

TEST(TextBufferUndo, UndoesTypingAsOneStepAndRedoes) {
    TextBuffer buffer;
    buffer.reset("0000");
    // The braces hold cursor and anchor as they were before the edit, and the last argument marks
    // the edit as typing that may join the step before it.
    buffer.replace(2, 2, "1", {2, 2}, true);
    buffer.replace(3, 3, "1", {3, 3}, true);
    // Closes the typed run, so that a later edit starts a step of its own.
    buffer.end_typing();
    // Cursor 6 and anchor 0 stand for a selection of the whole text. Undo hands this caret back
    // below.
    buffer.replace(0, 6, "x", {6, 0});
    EXPECT_EQ(buffer.text(), "x");
    auto caret = buffer.undo();
    ASSERT_TRUE(caret);
    EXPECT_EQ(buffer.text(), "001100");
    EXPECT_EQ(caret->cursor, 6u);
    EXPECT_EQ(caret->anchor, 0u);
    // One undo takes back both typed characters.
    ASSERT_TRUE(buffer.undo());
    EXPECT_EQ(buffer.text(), "0000");
    EXPECT_FALSE(buffer.undo());
    ASSERT_TRUE(buffer.redo());
    EXPECT_EQ(buffer.text(), "001100");
    ASSERT_TRUE(buffer.redo());
    EXPECT_EQ(buffer.text(), "x");
    EXPECT_FALSE(buffer.redo());
}

TEST(TextBufferRows, ALineOfAFullRowEndingInCrLfTakesOneRow) {
    const std::string row(kViewColumns, '0');
    // With a row of 96, CR LF takes 96 and 97 and the next row starts at 98, while a lone LF gives
    // 97. A 97th character starts a row at 96. A lone CR is no line end but a character of its
    // own, so it too starts the row at 96.
    const struct {
        std::string text;
        std::vector<std::size_t> rows;
    } cases[] = {
        {row + "\r\n1", {0, 98}},
        {row + "\n1", {0, 97}},
        {row + row + "\r\n\r\n1", {0, 96, 194, 196}},
        {row + "1\r\n1", {0, 96, 99}},
        {row + "\r1", {0, 96}},
    };
    for (const auto& c : cases) {
        TextBuffer buffer;
        buffer.reset(c.text);
        std::vector<std::size_t> walked = {0};
        while (const auto next = buffer.next_row(walked.back())) walked.push_back(*next);
        EXPECT_EQ(walked, c.rows) << c.text.size() << " bytes";
        std::vector<std::size_t> back = {c.rows.back()};
        while (const auto previous = buffer.previous_row(back.back())) back.push_back(*previous);
        EXPECT_EQ(back, std::vector<std::size_t>(c.rows.rbegin(), c.rows.rend()));
        // The end of a full row before its line end belongs to that row.
        if (c.rows[1] != kViewColumns) {
            // Here position 96 is the line end behind a full row. Where a second row starts at 96,
            // that position belongs to the new row and this check does not apply.
            EXPECT_EQ(buffer.row_start(kViewColumns), 0u) << c.text.size() << " bytes";
        }
    }
}

// The same text kept as one string, to compare with.
struct Model {
    std::string text;
    // The buffer takes an end position, std::string a length, hence to - from.
    void replace(std::size_t from, std::size_t to, const std::string& with) {
        text.replace(from, to - from, with);
    }
};

std::size_t bits_in(const std::string& text, std::size_t end) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < end; ++i) n += text[i] == '0' || text[i] == '1';
    return n;
}

TEST(TextBufferPieces, EditsAnywhereKeepTextRowsAndBitsRight) {
    // A fixed seed gives the same edits on each run, so a failing round can be repeated.
    std::mt19937 engine(26);
    const auto random_text = [&](std::size_t n) {
        static constexpr char kChars[] = "0101010101 \n\r\nx";
        std::string t(n, ' ');
        // The - 1 leaves out the terminating zero of the literal. CR and LF are drawn one by one,
        // so edits also join and split CR LF pairs.
        for (char& c : t) c = kChars[engine() % (sizeof kChars - 1)];
        return t;
    };
    TextBuffer buffer;
    // Long enough to fill several pieces from the start.
    Model model{random_text(3 * kPieceSize + 123)};
    buffer.reset(model.text);
    for (int round = 0; round < 300; ++round) {
        const std::size_t size = model.text.size();
        // size + 1 lets an edit begin at the very end of the text, as an append.
        const std::size_t from = engine() % (size + 1);
        // Mostly short cuts, but in each tenth round one that may cover whole pieces.
        const std::size_t to =
            std::min(size, from + engine() % (round % 10 == 0 ? 2 * kPieceSize : 50));
        // In each seventh round the new text may be longer than one piece.
        const std::string with = random_text(engine() % (round % 7 == 0 ? kPieceSize + 9 : 20));
        buffer.replace(from, to, with, {from, from}, round % 3 == 0);
        model.replace(from, to, with);
        ASSERT_EQ(buffer.size(), model.text.size());
        // The sizes are compared in each round; walking the whole text is slow, so it is done once
        // in 25.
        if (round % 25 != 0) continue;
        ASSERT_TRUE(buffer.text() == model.text) << "round " << round;
        // Rows and bits as a buffer made afresh from the same text gives them.
        TextBuffer fresh;
        fresh.reset(model.text);
        // The two walks move together. The loop stops when either has no further row, and the
        // check behind it fails if the other still has one.
        std::optional<std::size_t> a = 0, b = 0;
        while (a && b) {
            ASSERT_EQ(*a, *b);
            EXPECT_EQ(buffer.row_end(*a), fresh.row_end(*b));
            a = buffer.next_row(*a);
            b = fresh.next_row(*b);
        }
        EXPECT_EQ(a.has_value(), b.has_value());
        for (const std::size_t p : {std::size_t{0}, model.text.size() / 3, model.text.size()}) {
            EXPECT_EQ(buffer.bits_before(p), bits_in(model.text, p)) << "at " << p;
            EXPECT_EQ(buffer.row_start(p), fresh.row_start(p)) << "at " << p;
        }
        EXPECT_EQ(buffer.bit_count(), bits_in(model.text, model.text.size()));
    }
    // Every step undoes back to the first text, and redoes to the last.
    const std::string last = buffer.text();
    while (buffer.undo()) {
    }
    // The text given to reset counts as saved, so the buffer is unmodified only if the undo
    // reached it and no step was dropped on the way.
    EXPECT_FALSE(buffer.modified());
    while (buffer.redo()) {
    }
    EXPECT_TRUE(buffer.text() == last);
}

TEST(TextBufferUndo, TypingAndBackspaceJoinIntoOneStep) {
    TextBuffer buffer;
    buffer.reset("ab");
    // Typing "123", two Backspaces, then more Backspace beyond the typed run.
    buffer.replace(2, 2, "1", {2, 2}, true);
    buffer.replace(3, 3, "2", {3, 3}, true);
    buffer.replace(4, 4, "3", {4, 4}, true);
    // Backspace is a typing edit that removes the character before the cursor. "ab123" becomes
    // "ab12" and then "ab1", all within the step that began with the typing.
    buffer.replace(4, 5, "", {5, 5}, true);
    buffer.replace(3, 4, "", {4, 4}, true);
    EXPECT_EQ(buffer.text(), "ab1");
    ASSERT_TRUE(buffer.undo());
    EXPECT_EQ(buffer.text(), "ab");
    EXPECT_FALSE(buffer.can_undo());
    buffer.redo();
    // Without this the Backspaces below could join the redone step, and one undo would go back to
    // "ab".
    buffer.end_typing();
    buffer.replace(2, 3, "", {3, 3}, true);
    buffer.replace(1, 2, "", {2, 2}, true);
    buffer.replace(0, 1, "", {1, 1}, true);
    EXPECT_EQ(buffer.text(), "");
    // Three Backspaces in a row are one step as well, and undo returns what all of them removed.
    ASSERT_TRUE(buffer.undo());
    EXPECT_EQ(buffer.text(), "ab1");
}

TEST(TextBufferUndo, HistoryStaysInItsBudgetAndKnowsWhatWasSaved) {
    TextBuffer buffer(1000);
    buffer.reset(std::string(400, '0'));
    EXPECT_FALSE(buffer.modified());
    // Each step replaces all 400 bytes: it holds the 400 it removed.
    for (int i = 0; i < 10; ++i) {
        buffer.replace(0, 400, std::string(400, static_cast<char>('a' + i)), {});
        // Two steps take 800 bytes. A third would make 1200, so the oldest step is dropped.
        EXPECT_LE(buffer.history_bytes(), 1000u);
    }
    EXPECT_TRUE(buffer.modified());
    buffer.mark_saved();
    EXPECT_FALSE(buffer.modified());
    int steps = 0;
    while (buffer.undo()) ++steps;
    // Only the last two of ten steps are left. The text went from 'a' to 'j', so two undos end at
    // 'h'.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(buffer.text(), std::string(400, 'h'));
    // The saved state is now two redos ahead, so the text differs from it again.
    EXPECT_TRUE(buffer.modified());
    buffer.redo();
    buffer.redo();
    EXPECT_FALSE(buffer.modified());
    // A step larger than the budget is still kept, alone.
    buffer.replace(0, 400, std::string(2000, '1'), {});
    // Removing 2000 bytes makes a step twice the budget. All older steps go, but this one stays,
    // as the edit just made must remain undoable.
    buffer.replace(0, 2000, "", {});
    EXPECT_EQ(buffer.history_bytes(), 2000u);
    ASSERT_TRUE(buffer.undo());
    EXPECT_EQ(buffer.size(), 2000u);
    EXPECT_FALSE(buffer.undo());
}

TEST(TextBufferBits, FindsBitsAndTheirPlacesAcrossOtherCharacters) {
    TextBuffer buffer;
    buffer.reset(std::string(kPieceSize - 3, 'x') + "0110 1\n001" + "10");
    // The bits are 0110, 1, 001 and 10; the blank, the line feed and the leading x do not count.
    EXPECT_EQ(buffer.bit_count(), 10u);
    EXPECT_EQ(buffer.bit_position(0), kPieceSize - 3);
    // The first four bits sit at kPieceSize - 3 to kPieceSize, across the border of two pieces.
    // Bit 4 follows after the blank.
    EXPECT_EQ(buffer.bit_position(4), kPieceSize + 2);
    // With ten bits, number 10 is the place after the last one and is still valid; number 11 is
    // not.
    EXPECT_EQ(buffer.bit_position(10), buffer.size());
    EXPECT_FALSE(buffer.bit_position(11));
    const auto found = buffer.find_bits("0110", 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, kPieceSize - 3);
    EXPECT_EQ(found->second, kPieceSize + 1);
    // Across a blank and a line end.
    const auto across = buffer.find_bits("0100", kPieceSize - 2);
    ASSERT_TRUE(across);
    // The match takes the 0 before the blank, the 1 after it and the two zeros after the line
    // feed. Its end is one past the last bit, so the range includes the characters in between.
    EXPECT_EQ(across->first, kPieceSize);
    EXPECT_EQ(across->second, kPieceSize + 6);
    EXPECT_FALSE(buffer.find_bits("111", 0));
}

}  // namespace
}  // namespace korvane

/*
 * Pins down the archive's text format from both sides: what is written for a result, and what is
 * accepted when read back. The writing test fills the current context's state and result fields,
 * which format_record reads, so it starts from a reset. The reading tests pass their lines or a
 * temporary file directly and need no such setup.
 */
#include "archive/records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "archive/archive_files.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {

using quarvel::read_record;

TEST(ArchiveRecords, RecordsAsWrittenForEachTest) {
    reset_state();
    // Has to follow the reset, which sets this pointer back to null.
    state().inputfilename = state().inbuffer;
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "DATA1.BIN");
    std::snprintf(fields().timedate, sizeof fields().timedate, "12/05/97");
    state().n = 80000;
    fields().ta_pr = 0.4716548f;
    fields().cx_count = 231;
    // The two sizes differ so that the expected lines show which one is written: Poker ends with m
    // (4), Universal with blocksize (7).
    state().m = 4;
    state().blocksize = 7;
    EXPECT_EQ(quarvel::format_record(TestId::Frequency), "DATA1.BIN 80000 0.4716548 12/05/97\n");
    EXPECT_EQ(quarvel::format_record(TestId::Poker), "DATA1.BIN 80000 0.4716548 12/05/97 4\n");
    EXPECT_EQ(quarvel::format_record(TestId::Universal), "DATA1.BIN 80000 0.4716548 12/05/97 7\n");
    // The complexity count takes the place of the probability, so ta_pr does not appear.
    EXPECT_EQ(quarvel::format_record(TestId::SequenceComplexity), "DATA1.BIN 80000 231 12/05/97\n");
    // The field is at least 9 wide: a probability of 1 and one of 0 alike.
    fields().ta_pr = 1.0f;
    EXPECT_EQ(quarvel::format_record(TestId::Runs), "DATA1.BIN 80000 1.0000000 12/05/97\n");
}

// The first 17 characters of the old heading run through its colon; a space, the name and a line
// end follow.
TEST(ArchiveRecords, HeadingCopiesSeventeenCharacters) {
    EXPECT_EQ(quarvel::format_heading("#Quarvel archive: the heading\n", "AES"),
              "#Quarvel archive: AES\n");
    // A shorter line brings its line end: the heading takes two lines.
    EXPECT_EQ(quarvel::format_heading("#Archive\n", "AES"), "#Archive\n AES\n");
}

TEST(ArchiveRecords, ValidityRule) {
    const struct {
        const char* line;
        TestId test;
        bool valid;
    } cases[] = {
        {"DATA1.BIN 80000 0.4716548 12/05/97", TestId::Frequency, true},
        {"DATA1.BIN 80000 0.4716548 12/05/97 4", TestId::Poker, true},
        {"DATA1.BIN   80000\t0.4716548 12/05/97", TestId::Frequency, true},
        {"DATA1.BIN 80000 -0.0000001 12/05/97", TestId::Frequency, true},
        {"DATA1.BIN 80000 1.0000001 12/05/97", TestId::Frequency, true},
        {"DATA1.BIN 1000 231 12/05/97", TestId::SequenceComplexity, true},
        {"#Quarvel archive: AES", TestId::Frequency, false},
        {" AES", TestId::Frequency, false},
        {"", TestId::Frequency, false},
        {"DATA1.BIN 80000 1.5 12/05/97", TestId::Frequency, false},
        {"DATA1.BIN 80000 -0.1 12/05/97", TestId::Frequency, false},
        {"DATA1.BIN 80000 nan 12/05/97", TestId::Frequency, false},
        {"DATA1.BIN 0 0.5 12/05/97", TestId::Frequency, false},
        {"DATA1.BIN -8 0.5 12/05/97", TestId::Frequency, false},
        {"DATA1.BIN 99999999999 0.5 12/05/97", TestId::Frequency, false},
        {"DATA1.BIN 8x000 0.5 12/05/97", TestId::Frequency, false},
        {"DATA1.BIN 80000 0.5x 12/05/97", TestId::Frequency, false},
        {"DATA1.BIN 80000 0.5", TestId::Frequency, false},
        {"DATA1.BIN 80000 0.5 12/05/97 4 9", TestId::Poker, false},
        {"DATA1.BIN 80000 0.5 12/05/97 four", TestId::Poker, false},
        {"DATA1.BIN 80000 0.5 12/05/97 40000", TestId::Universal, false},
        {"DATA1.BIN 1000 231.5 12/05/97", TestId::SequenceComplexity, false},
        {"DATA1.BIN 1000 -1 12/05/97", TestId::SequenceComplexity, false},
        {"A123456789B123456789C123456789DEF 8 0.5 1/1/1", TestId::Frequency, true},
        {"A123456789B123456789C123456789DEFG 8 0.5 1/1/1", TestId::Frequency, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_record(c.line, c.test).has_value(), c.valid) << c.line;
    // The length is passed explicitly, less the terminator, so that the view reaches past the
    // embedded NUL. A plain C string would end at "DATA1.BI" and fail merely for its missing
    // fields.
    constexpr char kNulInName[] = "DATA1.BI\0N 8 0.5 1/1/1";
    EXPECT_FALSE(read_record({kNulInName, sizeof kNulInName - 1}, TestId::Frequency));

    const auto record = read_record("DATA2.BIN 16000 0.0312500 13/05/97 8", TestId::Poker);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->file, "DATA2.BIN");
    EXPECT_EQ(record->bits, 16000);
    // 0.03125 is 1/32, exact in binary, so the comparison does not depend on decimal rounding.
    EXPECT_DOUBLE_EQ(record->probability, 0.03125);
    EXPECT_EQ(record->date, "13/05/97");
    EXPECT_EQ(record->size, 8);
    EXPECT_EQ(read_record("DATA1.BIN 1000 231 12/05/97", TestId::SequenceComplexity)->complexity,
              231);
}

// Four lines cover the cases: a CR LF ending, 95 characters (70 + 25), 79 characters, and a last
// line without a line end.
TEST(ArchiveRecords, LinesAreReadWholeAndLongOnesMarked) {
    std::FILE* file = std::tmpfile();
    const std::string long_line = std::string(70, 'X') + " 80000 0.5000000 12/05/97";
    const std::string text = "DATA1.BIN 8 0.5 1/1/1\r\n" + long_line + "\n" + std::string(79, 'Y') +
                             "\nDATA2.BIN 8 0.5 1/1/1";
    std::fputs(text.c_str(), file);
    std::rewind(file);
    quarvel::ArchiveLine line;
    ASSERT_TRUE(quarvel::read_archive_line(file, line));
    // The carriage return is removed along with the line feed.
    EXPECT_EQ(line.text, "DATA1.BIN 8 0.5 1/1/1");
    EXPECT_TRUE(line.ended);
    EXPECT_FALSE(line.too_long);
    ASSERT_TRUE(quarvel::read_archive_line(file, line));
    EXPECT_TRUE(line.too_long);
    EXPECT_LE(line.text.size(), quarvel::kArchiveLineLimit);
    // This read must start at the Y line: the rest of the overlong line has been consumed, not
    // handed out as a line of its own.
    ASSERT_TRUE(quarvel::read_archive_line(file, line));
    EXPECT_EQ(line.text, std::string(79, 'Y'));
    EXPECT_FALSE(line.too_long);
    ASSERT_TRUE(quarvel::read_archive_line(file, line));
    EXPECT_EQ(line.text, "DATA2.BIN 8 0.5 1/1/1");
    // A last line without its line end still counts as read; only the next call reports the end of
    // the file.
    EXPECT_FALSE(line.ended);
    EXPECT_FALSE(quarvel::read_archive_line(file, line));
    std::fclose(file);
}

// The index is written in plain decimal without padding, so names grow with it.
TEST(ArchiveRecords, FileNamesFromPrefixAndIndex) {
    EXPECT_EQ(quarvel::results_file_name(TestId::Frequency, 0), "FREQ_0.RST");
    EXPECT_EQ(quarvel::results_file_name(TestId::Universal, 12345), "UNIV_12345.RST");
}

}  // namespace

}  // namespace quarvel

// The Sequence Complexity test: its report block, the choice of the bit
// count and the memory limitation.
#include <gtest/gtest.h>

#include "engine/kernels/sequence_complexity.h"
#include "engine_fixture.h"

namespace quarvel {

namespace {

using SeqcompxTest = EngineTest;

TEST_F(SeqcompxTest, ReportBlockOfAConstantStream) {
    // A constant stream counts 2; n = 8000: threshold 8000 ln 2 / ln 8000 =
    // 617.0, expected count 684.
    data(std::vector<uint8_t>(1000, 0x00));
    std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "8000");
    Seqcompx(0, name());
    EXPECT_EQ(report(), head("SEQUENCE COMPLEXITY TEST", 24, 8000, "Number of bits test") +
                            "\n\nSequence Complexity for stream             =          2"
                            "\nThreshold value for sequence complexity    =        617.0"
                            "\nExpected value for sequence complexity     =        684" +
                            closing());
    // The fields drop the trailing zero that the report prints: "617" here, 617.0 there.
    EXPECT_STREQ(fields().str3, "2");
    EXPECT_STREQ(fields().str4, "617");
    EXPECT_STREQ(fields().str6, "684");
    EXPECT_EQ(fields().cx_count, 2);
    EXPECT_EQ(fields().avglc, 684);
}

// 0x55 is 0101...: the first 0, the first 1 and one phrase that repeats them to the end make 3. A
// constant stream needs only its first bit and one repeat, hence 2. Random bytes have no such
// count, so the parser is driven directly over the same bits and its result compared.
TEST_F(SeqcompxTest, CountsAgainstTheParser) {
    struct Case {
        std::vector<uint8_t> bytes;
        int32_t expected;  // -1: the parser's own count
    } cases[] = {
        {std::vector<uint8_t>(200, 0xFF), 2},
        {std::vector<uint8_t>(200, 0x55), 3},
        {std::vector<uint8_t>(200, 0xAA), 3},
        {random_bytes(100000, 51), -1},
    };
    for (const Case& c : cases) {
        data(c.bytes);
        state().numberbuffer[0] = '\0';  // the whole file
        Seqcompx(1, name());
        int32_t expected = c.expected;
        if (expected < 0) {
            SequenceComplexityParser parser(c.bytes.data(),
                                            8 * static_cast<int32_t>(c.bytes.size()));
            while (parser.begin_phrase()) parser.finish_phrase();
            expected = parser.result();
            // Makes sure the stream is long enough for the case to mean something: a count kept in
            // 16 signed bits could not hold this one.
            EXPECT_GT(expected, 32767);  // held in full
        }
        EXPECT_EQ(fields().cx_count, expected);
        EXPECT_STREQ(fields().str3, std::to_string(expected).c_str());
    }
}

// The file has 8000 bits. Zero takes them all, and 99999 is cut to them. 1003 drops to 1000, the
// multiple of 8 below it, and 50 is raised to the minimum of 96.
TEST_F(SeqcompxTest, BitCountFromTheTypedNumber) {
    struct Case {
        const char* typed;
        int32_t n;
    } cases[] = {{"", 8000}, {"0", 8000}, {"50", 96}, {"99999", 8000}, {"1003", 1000}};
    for (const Case& c : cases) {
        data(random_bytes(1000, 52));
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "%s", c.typed);
        Seqcompx(1, name());
        EXPECT_EQ(state().n, c.n) << c.typed;
        EXPECT_EQ(state().N, c.n / 8);
    }
}

// averagelc works from state().n alone, so no data are loaded.
TEST_F(SeqcompxTest, ExpectedCounts) {
    struct Case {
        int32_t n, avglc;
    } cases[] = {{100, 20}, {8000, 684}, {80000, 5275}};
    for (const Case& c : cases) {
        state().n = c.n;
        averagelc();
        EXPECT_EQ(fields().avglc, c.avglc);
    }
}

// The file offers 160000 bits, but memory is set for 40000: the parser's need, 5000 bytes for the
// bits and 5200 beside them. The lower bound of 30000 catches a count cut much further than memory
// requires.
TEST_F(SeqcompxTest, MemoryLimitLowersTheBitCount) {
    data(random_bytes(20000, 53));
    std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "160000");
    const int64_t room = SequenceComplexityParser::memory_needed(40000) + 40000 / 8;
    set_memory_override(5200 + room);
    testing::internal::CaptureStderr();
    Seqcompx(1, name());
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_LE(state().n, 40000);
    EXPECT_GT(state().n, 30000);
    EXPECT_EQ(state().n % 8, 0);
    // The message on stderr and the report must both name the lowered count, not the 160000 typed.
    EXPECT_NE(out.find(std::to_string(state().n) + " bits will be tested"), std::string::npos);
    EXPECT_NE(report().find(fmt("Number of bits test: %10ld", static_cast<long>(state().n))),
              std::string::npos);
}

}  // namespace

}  // namespace quarvel

/*
 * Checks SequenceComplexityParser against a literal parse of the same bits. parse packs a stream
 * and drives the parser phrase by phrase, and expect_literal_parse compares the count and the
 * phrase starts with the literal ones. Fixed examples tie both parsers to written counts, then
 * short, random and structured streams compare them with each other. The last tests cover an empty
 * stream and the memory the parser asks for.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/kernels/sequence_complexity.h"
#include "tests/engine/complexity_reference.h"
#include "tests/engine/complexity_streams.h"

namespace quarvel {

namespace {

struct Parse {
    int32_t count = 0;
    std::vector<int32_t> starts;
};

// The calls go in pairs: begin_phrase opens a phrase or returns false at the end, and
// finish_phrase completes it. The start is read between the two, and count already includes the
// open phrase.
Parse parse(const Bits& bits) {
    const std::vector<uint8_t> bytes = pack_bits(bits);
    SequenceComplexityParser parser(bytes.data(), static_cast<int32_t>(bits.size()));
    Parse out;
    while (parser.begin_phrase()) {
        out.starts.push_back(parser.phrase_start());
        EXPECT_EQ(parser.count(), static_cast<int32_t>(out.starts.size()));
        parser.finish_phrase();
    }
    EXPECT_FALSE(parser.begin_phrase());  // a complete parse stays complete
    // Taken from result after the loop, not from the number of starts.
    out.count = parser.result();
    return out;
}

// The count and every phrase start agree with the literal parse.
void expect_literal_parse(const Bits& bits, const std::string& label) {
    SCOPED_TRACE(label);
    const LiteralParse want = literal_sequence_parse(bits);
    const Parse got = parse(bits);
    EXPECT_EQ(got.count, want.count);
    EXPECT_EQ(got.starts, want.starts);
}

TEST(SequenceComplexityKernel, WorkedExamples) {
    struct Case {
        Bits bits;
        int32_t count;
    };
    const Case cases[] = {
        {bits_of("0001101001000101"), 6},
        {bits_of("0100"), 4},
        {Bits(1, 0), 2},
        {Bits(100, 0), 2},
        {Bits(777, 1), 2},
        {periodic_bits(bits_of("01"), 100), 3},
        {periodic_bits(bits_of("10"), 101), 3},
        {bits_of("01"), 2},  // too short to alternate: s_n differs from s_1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bits));
        // Both parsers are held to the written count, so an error they share would still show.
        EXPECT_EQ(literal_sequence_parse(c.bits).count, c.count);
        EXPECT_EQ(parse(c.bits).count, c.count);
    }
}

TEST(SequenceComplexityKernel, MatchesLiteralOnEveryShortStream) {
    for (int32_t n = 1; n <= 12; ++n) {
        for (const Bits& bits : every_stream(n)) {
            expect_literal_parse(bits, testing::PrintToString(bits));
            // The checks do not stop the test themselves; without this, one fault could be
            // reported for thousands of streams.
            if (HasFailure()) return;
        }
    }
}

TEST(SequenceComplexityKernel, MatchesLiteralOnRandomAndStructuredStreams) {
    struct Case {
        std::string label;
        Bits bits;
    };
    std::vector<Case> cases;
    // Goes on from 13, where the test of every short stream stops, with a different seed for each
    // length.
    for (int32_t n = 13; n <= 300; ++n)
        cases.push_back({"random " + std::to_string(n), random_bits(n, 1000 + n)});
    for (int32_t n : {1000, 4096, 5003, 20000})
        cases.push_back({"random " + std::to_string(n), random_bits(n, n)});
    for (int max_run : {2, 5, 17, 100})
        cases.push_back({"runs " + std::to_string(max_run), random_runs(4000, max_run, max_run)});
    for (int32_t period = 1; period <= 20; ++period) {
        // Five whole periods, three bits more, and a long stream: period 7 gives 35, 38 and 1000
        // bits, the last two ending inside a period.
        for (int32_t n : {period * 5, period * 5 + 3, 1000})
            cases.push_back({"period " + std::to_string(period) + " n " + std::to_string(n),
                             periodic_bits(random_bits(period, period), n)});
    }
    for (int32_t period : {63, 64, 65, 129, 500})
        cases.push_back(
            {"period " + std::to_string(period), periodic_bits(random_bits(period, period), 3000)});
    cases.push_back({"lfsr 7", lfsr_bits(7, {0, 1}, 1000)});
    cases.push_back({"lfsr 31", lfsr_bits(31, {0, 3}, 3000)});
    // A random block repeated: a phrase reaches back a long way.
    Bits repeated = random_bits(700, 5);
    // A separate copy, because a vector may not insert a range of its own elements.
    const Bits copy(repeated);
    repeated.insert(repeated.end(), copy.begin(), copy.end());
    // The opposite of the first bit, so the 1401st bit breaks the repetition.
    repeated.push_back(!repeated[0]);
    cases.push_back({"repeated block", repeated});
    for (const Case& c : cases) {
        expect_literal_parse(c.bits, c.label);
        if (HasFailure()) return;
    }
}

TEST(SequenceComplexityKernel, EmptyStreamHasNoPhrase) {
    // With a length of 0 there is nothing to read, so the null pointer must not be followed. The
    // count is 0, whereas a single bit already counts 2.
    SequenceComplexityParser parser(nullptr, 0);
    EXPECT_FALSE(parser.begin_phrase());
    EXPECT_EQ(parser.result(), 0);
}

TEST(SequenceComplexityKernel, MemoryStaysWithinTenBytesPerBit) {
    // Past a fixed quarter megabyte of suffix sorting tables, at most 10 bytes a bit.
    for (int32_t n : {1000000, 10000000}) {
        EXPECT_LE(SequenceComplexityParser::memory_needed(n), 10 * int64_t{n}) << n;
        // The fixed tables cancel out in the difference, so this bounds the growth alone: going
        // from 1 000 000 to 2 000 000 bits may add at most 10 000 000 bytes.
        EXPECT_LE(SequenceComplexityParser::memory_needed(2 * n) -
                      SequenceComplexityParser::memory_needed(n),
                  10 * int64_t{n})
            << n;
    }
}

}  // namespace

}  // namespace quarvel

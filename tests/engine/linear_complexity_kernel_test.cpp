/*
 * Checks the word-based linear complexity profiler against a slow literal computation of the same
 * profile. The shared helper packs a bit stream into bytes, advances the profiler in uneven
 * strides and compares the complexity at each stop, then the jump count and the heights at the
 * end. One test feeds it short streams, another long random and structured ones. The remaining
 * tests use streams whose result is known from theory, a run polled at even intervals, and the
 * memory bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/kernels/linear_complexity.h"
#include "tests/engine/complexity_reference.h"
#include "tests/engine/complexity_streams.h"

namespace quarvel {

namespace {

// Advances the profiler by strides from short to several blocks long, so that
// whole blocks and blocks cut short by a poll occur, checking L_j at every
// stop; then the jumps, which depend on every L_j.
void expect_literal_profile(const Bits& bits, const std::string& label) {
    SCOPED_TRACE(label);
    const LiteralProfile want = literal_linear_profile(bits);
    const std::vector<uint8_t> bytes = pack_bits(bits);
    const int32_t n = static_cast<int32_t>(bits.size());
    LinearComplexityProfiler profiler(bytes.data(), n);
    constexpr int32_t kStrides[] = {1, 2, 3, 63, 5, 64, 100, 8, 13, 127, 200, 21, 65, 128, 34};
    // The stops are 1, 3, 6, 69, 74, 138 and so on, so the stream is cut at varying places within
    // a word. The minimum makes the last stop exactly n, which ends the loop and gives result()
    // the whole stream.
    for (int32_t j = 0, s = 0; j < n; s = (s + 1) % std::size(kStrides)) {
        j = std::min(n, j + kStrides[s]);
        profiler.advance_to(j);
        ASSERT_EQ(profiler.position(), j);
        ASSERT_EQ(profiler.result().complexity, want.complexity[j - 1]) << "j = " << j;
    }
    const LinearComplexityResult got = profiler.result();
    EXPECT_EQ(got.jumps, want.jumps);
    EXPECT_EQ(got.heights, want.heights);
}

TEST(LinearComplexityKernel, MatchesLiteralOnEveryShortStream) {
    for (int32_t n = 1; n <= 12; ++n) {
        for (const Bits& bits : every_stream(n)) {
            expect_literal_profile(bits, testing::PrintToString(bits));
            // An ASSERT in the helper leaves only the helper; without this check the loop would go
            // on through all remaining streams.
            if (HasFatalFailure()) return;
        }
    }
}

TEST(LinearComplexityKernel, MatchesLiteralOnRandomAndStructuredStreams) {
    struct Case {
        std::string label;
        Bits bits;
    };
    std::vector<Case> cases;
    // The step of 7 is odd, so eight successive lengths leave every remainder modulo 8 and the
    // last byte is filled to varying degrees. The last length is 300.
    for (int32_t n = 13; n <= 300; n += 7)
        cases.push_back({"random " + std::to_string(n), random_bits(n, n)});
    for (int32_t n : {511, 1000, 2048, 4099, 20000})
        cases.push_back({"random " + std::to_string(n), random_bits(n, 77 + n)});
    for (int max_run : {3, 9, 40})
        cases.push_back({"runs " + std::to_string(max_run), random_runs(3000, max_run, max_run)});
    for (int32_t period : {1, 2, 3, 7, 63, 64, 65, 200})
        cases.push_back(
            {"period " + std::to_string(period), periodic_bits(random_bits(period, period), 2500)});
    cases.push_back({"lfsr 31", lfsr_bits(31, {0, 3}, 2000)});
    // Long stretches without a change of L, where hx is only shifted, before
    // random bits make gx take it up.
    for (const Bits& start :
         {periodic_bits(random_bits(30, 3), 700), lfsr_bits(89, {0, 38}, 900)}) {
        Bits bits = start;
        const Bits tail = random_bits(600, 4);
        bits.insert(bits.end(), tail.begin(), tail.end());
        cases.push_back({"steady then random", bits});
    }
    cases.push_back({"lfsr 127", lfsr_bits(127, {0, 1}, 2000)});
    // A long quiet stretch before the first one: the register shift runs over
    // many words before any jump.
    Bits late(1500, 0);
    // The one at index 1300 lifts L from 0 to 1301. The one at index 1400 breaks the recurrence
    // too, but L already exceeds half the bits read, so it changes the register without a second
    // jump.
    late[1300] = 1;
    late[1400] = 1;
    cases.push_back({"late ones", late});
    for (const Case& c : cases) {
        expect_literal_profile(c.bits, c.label);
        if (HasFatalFailure()) return;
    }
}

TEST(LinearComplexityKernel, EdgeStreams) {
    struct Case {
        const char* label;
        Bits bits;
        int32_t complexity;
        int32_t jumps;
        int32_t height;  // the height of every jump
    };
    Bits zeros_one(96, 0);
    zeros_one.back() = 1;
    Bits short_zeros_one(12, 0);
    short_zeros_one.back() = 1;
    // After j - 1 zeros, a one at bit j takes L from 0 to j in one jump. For 96 zeros and ones
    // this height is expected at index 20, where taller jumps are gathered; 12 keeps its own
    // index. In the stream of ones L becomes 1 at the first bit, and the expected count of 0 shows
    // that this step is no jump.
    const Case cases[] = {
        {"zeros", Bits(96, 0), 0, 0, 0},
        {"zeros then one", zeros_one, 96, 1, 20},
        {"short zeros then one", short_zeros_one, 12, 1, 12},
        {"alternating 01", periodic_bits(bits_of("01"), 1000), 2, 1, 2},
        {"ones", Bits(500, 1), 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<uint8_t> bytes = pack_bits(c.bits);
        LinearComplexityProfiler profiler(bytes.data(), static_cast<int32_t>(c.bits.size()));
        profiler.advance_to(static_cast<int32_t>(c.bits.size()));
        const LinearComplexityResult got = profiler.result();
        EXPECT_EQ(got.complexity, c.complexity);
        EXPECT_EQ(got.jumps, c.jumps);
        // With no jumps the row's height of 0 is only a filler.
        if (c.jumps > 0) {
            EXPECT_EQ(got.heights[c.height], c.jumps);
        }
    }
}

TEST(LinearComplexityKernel, LfsrOutputHasItsDegree) {
    // A primitive polynomial is irreducible, so a nonzero register gives exactly its degree; 2 *
    // 89 = 178 bits settle it, far fewer than are read.
    const Bits bits = lfsr_bits(89, {0, 38}, 20000);  // x^89 + x^38 + 1, primitive
    const std::vector<uint8_t> bytes = pack_bits(bits);
    LinearComplexityProfiler profiler(bytes.data(), static_cast<int32_t>(bits.size()));
    profiler.advance_to(static_cast<int32_t>(bits.size()));
    EXPECT_EQ(profiler.result().complexity, 89);
}

TEST(LinearComplexityKernel, RandomStreamOf8000Bits) {
    const Bits bits = random_bits(8000, 2024);
    const std::vector<uint8_t> bytes = pack_bits(bits);
    LinearComplexityProfiler profiler(bytes.data(), 8000);
    // Polled every 100 bits, as the test operation does.
    for (int32_t j = 100; j <= 8000; j += 100) {
        profiler.advance_to(j);
        EXPECT_EQ(profiler.position(), j);
    }
    const LinearComplexityResult got = profiler.result();
    const LiteralProfile want = literal_linear_profile(bits);
    EXPECT_EQ(got.complexity, want.complexity.back());
    EXPECT_EQ(got.jumps, want.jumps);
    EXPECT_EQ(got.heights, want.heights);
    // Random bits have a complexity close to n/2 with a standard deviation near 1, whatever the
    // length.
    EXPECT_NEAR(got.complexity, 4000, 2);
    EXPECT_NEAR(got.jumps, 2000, 160);  // n/4, standard deviation sqrt(n/8) = 32
    int32_t total = 0;
    // Index 20 also holds the taller jumps, so the sum must reach the full count.
    for (int32_t h = 1; h <= 20; ++h) total += got.heights[h];
    EXPECT_EQ(total, got.jumps);
}

TEST(LinearComplexityKernel, MemoryStaysWithinOneBytePerBit) {
    for (int32_t n : {1000, 8000, 1000000, 10000000})
        EXPECT_LE(LinearComplexityProfiler::memory_needed(n), n) << n;
}

}  // namespace

}  // namespace quarvel

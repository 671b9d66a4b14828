#include "engine/kernels/half_gcd.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/kernels/linear_complexity.h"
#include "tests/engine/complexity_reference.h"
#include "tests/engine/complexity_streams.h"

namespace quarvel {

namespace {

using quarvel::HalfGcdSizes;

// Method boundaries small enough that short streams pass through the
// recursion, the word-level base, the chunks cut short by the budget, and
// quotients found by Newton inverses.
const HalfGcdSizes kSizes[] = {
    {0, 1},                 // recursion only, every quotient by Newton
    {0, int64_t{1} << 40},  // recursion only, long division
    {5, 3},                 // a few quotients a chunk
    {70, 8},                // chunks of every budget
    {200, 64},              // chunks, and quotients above 63 by division
    {},                     // as the test runs
};

std::string label(const HalfGcdSizes& sizes) {
    return "base " + std::to_string(sizes.base) + ", newton " + std::to_string(sizes.newton);
}

// L_1 ... L_n from the quotient degrees, and the degrees' own tally.
struct Expansion {
    std::vector<int32_t> complexity;
    LinearComplexityResult result;
};

Expansion expand(const Bits& bits, const HalfGcdSizes& sizes) {
    const std::vector<uint8_t> bytes = pack_bits(bits);
    const auto n = static_cast<int32_t>(bits.size());
    Expansion out;
    out.complexity.assign(n, 0);
    quarvel::QuotientTally tally;
    int64_t complexity = 0;
    int64_t filled = 0;  // L_1 ... L_filled are in place
    const bool finished = quarvel::partial_quotient_degrees(
        bytes.data(), n,
        [&](std::span<const int32_t> degrees) {
            for (const int32_t d : degrees) {
                const int64_t bit = 2 * complexity + d;
                EXPECT_LE(bit, n);
                EXPECT_GE(bit, filled);
                for (; filled < std::min<int64_t>(bit, n + 1) - 1; ++filled)
                    out.complexity[filled] = static_cast<int32_t>(complexity);
                complexity += d;
            }
            tally.take(degrees);
            return true;
        },
        sizes);
    EXPECT_TRUE(finished);
    for (; filled < n; ++filled) out.complexity[filled] = static_cast<int32_t>(complexity);
    out.result = tally.result();
    return out;
}

void expect_literal_expansion(const Bits& bits, const std::string& what) {
    SCOPED_TRACE(what);
    const LiteralProfile want = literal_linear_profile(bits);
    for (const HalfGcdSizes& sizes : kSizes) {
        SCOPED_TRACE(label(sizes));
        const Expansion got = expand(bits, sizes);
        ASSERT_EQ(got.complexity, want.complexity);
        ASSERT_EQ(got.result.complexity, want.complexity.back());
        ASSERT_EQ(got.result.jumps, want.jumps);
        ASSERT_EQ(got.result.heights, want.heights);
    }
}

TEST(HalfGcd, MatchesLiteralOnEveryShortStream) {
    for (int32_t n = 1; n <= 11; ++n) {
        for (const Bits& bits : every_stream(n)) {
            expect_literal_expansion(bits, testing::PrintToString(bits));
            if (HasFatalFailure()) return;
        }
    }
}

TEST(HalfGcd, MatchesLiteralOnRandomAndStructuredStreams) {
    struct Case {
        std::string label;
        Bits bits;
    };
    std::vector<Case> cases;
    for (int32_t n = 12; n <= 400; n += 11)
        cases.push_back({"random " + std::to_string(n), random_bits(n, 5 * n)});
    for (int32_t n : {511, 1000, 2048, 4099, 9000})
        cases.push_back({"random " + std::to_string(n), random_bits(n, 91 + n)});
    for (int max_run : {3, 40})
        cases.push_back({"runs " + std::to_string(max_run), random_runs(2000, max_run, max_run)});
    for (int32_t zeros : {1, 63, 64, 700, 1500, 2999}) {
        Bits bits(zeros, 0);
        const Bits tail = random_bits(3000 - zeros, zeros);
        bits.insert(bits.end(), tail.begin(), tail.end());
        cases.push_back({std::to_string(zeros) + " zeros then random", bits});
    }
    cases.push_back({"zeros", Bits(500, 0)});
    cases.push_back({"ones", Bits(500, 1)});
    cases.push_back({"lfsr 89", lfsr_bits(89, {0, 38}, 3000)});
    // Long stretches where L stays put, then random bits: quotients far above
    // the chunk's 63 and the Newton boundary.
    for (const Bits& start : {periodic_bits(random_bits(30, 3), 1700), lfsr_bits(31, {0, 3}, 1200),
                              periodic_bits(random_bits(7, 1), 2900)}) {
        Bits bits = start;
        const Bits tail = random_bits(3000 - static_cast<int32_t>(start.size()), 4);
        bits.insert(bits.end(), tail.begin(), tail.end());
        cases.push_back({"steady then random", bits});
    }
    for (const Case& c : cases) {
        expect_literal_expansion(c.bits, c.label);
        if (HasFatalFailure()) return;
    }
}

// Streams of about 10^6 bits, whose products reach gf2x's largest methods,
// against the profiler position by position: a wrong product from gf2x shows
// here.
TEST(HalfGcd, MatchesTheProfilerOnLongStreams) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the sanitizers the profiler alone takes about 45 s on these streams; "
                    "the plain build runs this test, and the threaded products meet the "
                    "sanitizers in PollsBetweenThePiecesOfLargeProducts";
#endif
    const auto joined = [](Bits head, const Bits& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    struct Case {
        std::string label;
        Bits bits;
    };
    const Case cases[] = {
        {"random", random_bits(1000000, 1)},
        {"random, 2^20 + 8 bits", random_bits((1 << 20) + 8, 2)},
        {"period 7, then random",
         joined(periodic_bits(random_bits(7, 3), 500000), random_bits(500000, 4))},
        {"zeros, then random", joined(Bits(400000, 0), random_bits(600000, 5))},
        {"300 000 random bits repeated", periodic_bits(random_bits(300000, 6), 1000000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto n = static_cast<int32_t>(c.bits.size());
        const std::vector<uint8_t> bytes = pack_bits(c.bits);
        LinearComplexityProfiler profiler(bytes.data(), n);
        std::vector<int32_t> want(n);
        for (int32_t j = 1; j <= n; ++j) {
            profiler.advance_to(j);
            want[j - 1] = profiler.result().complexity;
        }
        for (const HalfGcdSizes& sizes : {HalfGcdSizes{}, HalfGcdSizes{4096, 1024}}) {
            SCOPED_TRACE(label(sizes));
            const Expansion got = expand(c.bits, sizes);
            ASSERT_EQ(got.complexity, want);
            const LinearComplexityResult result = profiler.result();
            EXPECT_EQ(got.result.complexity, result.complexity);
            EXPECT_EQ(got.result.jumps, result.jumps);
            EXPECT_EQ(got.result.heights, result.heights);
        }
    }
}

TEST(HalfGcd, StopsWhenTold) {
    const Bits bits = random_bits(5000, 8);
    const std::vector<uint8_t> bytes = pack_bits(bits);
    int calls = 0;
    EXPECT_FALSE(quarvel::partial_quotient_degrees(
        bytes.data(), 5000, [&](std::span<const int32_t>) { return ++calls < 2; }, {100, 64}));
    EXPECT_EQ(calls, 2);
}

// Between the pieces of large products `take` is asked with no new degrees
// (the poll that lets Esc stop a long run); false there stops at once.
TEST(HalfGcd, PollsBetweenThePiecesOfLargeProducts) {
    const int32_t n = 600000;  // products of factors past kThreadWords (1024 words)
    const std::vector<uint8_t> bytes = pack_bits(random_bits(n, 9));
    const HalfGcdSizes sizes{4096, 1024};
    int polls = 0;
    EXPECT_TRUE(quarvel::partial_quotient_degrees(
        bytes.data(), n,
        [&](std::span<const int32_t> degrees) {
            polls += degrees.empty();
            return true;
        },
        sizes));
    EXPECT_GT(polls, 0);
    int calls = 0, calls_after_stop = 0;
    bool stopped = false;
    EXPECT_FALSE(quarvel::partial_quotient_degrees(
        bytes.data(), n,
        [&](std::span<const int32_t> degrees) {
            ++calls;
            calls_after_stop += stopped;
            stopped = stopped || degrees.empty();
            return !stopped;
        },
        sizes));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(calls_after_stop, 0);
    EXPECT_GT(calls, 1);
}

// The half-GCD with the sizes it runs with, past the boundary, against the
// profiler (which the literal form checks on shorter streams); and either
// method stopped by its progress.
TEST(LinearComplexityProfile, AgreesWithTheProfilerPastTheBoundary) {
    const int32_t n = quarvel::kHalfGcdFromBits + 8;
    const std::vector<uint8_t> bytes = pack_bits(random_bits(n, n));
    LinearComplexityProfiler profiler(bytes.data(), n);
    profiler.advance_to(n);
    int32_t last = 0;
    const auto got = quarvel::linear_complexity_profile(bytes.data(), n, [&](int32_t bits) {
        EXPECT_GE(bits, last);
        last = bits;
        return true;
    });
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(last, n);
    const LinearComplexityResult want = profiler.result();
    EXPECT_EQ(got->complexity, want.complexity);
    EXPECT_EQ(got->jumps, want.jumps);
    EXPECT_EQ(got->heights, want.heights);
    for (const int32_t bits : {n, quarvel::kHalfGcdFromBits - 8}) {
        EXPECT_FALSE(quarvel::linear_complexity_profile(bytes.data(), bits, [](int32_t) {
                         return false;
                     }).has_value());
    }
}

}  // namespace

}  // namespace quarvel

// The counting kernels against literal, bit-at-a-time forms of their
// algorithms, on random and structured streams of many lengths, fed in
// pieces of random sizes so that every carry across calls is exercised.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/kernels/change_point.h"
#include "engine/kernels/count_ones.h"
#include "engine/kernels/derivatives.h"
#include "engine/kernels/poker_hands.h"
#include "engine/kernels/run_lengths.h"
#include "engine/kernels/universal_statistic.h"
#include "engine/kernels/wide_vectors.h"

namespace quarvel {

namespace {

using Bytes = std::vector<uint8_t>;

// Bit t of the stream, counting from the most significant bit of the first byte: t = 0 shifts s[0]
// by 7, and t = 8 is the top bit of s[1]. There is no range check, so t must be below 8 *
// s.size().
int bit(const Bytes& s, int64_t t) {
    return (s[t / 8] >> (7 - t % 8)) & 1;
}

// Streams of several kinds and lengths, including lengths that are not a
// multiple of 8 bytes or of the reader's blocks.
std::vector<Bytes> streams() {
    // The seed is fixed, so every call builds the same streams, and the wide and word forms are
    // compared on equal data although each calls this function afresh.
    std::mt19937 random(20261220);
    std::vector<Bytes> all;
    const std::vector<std::size_t> lengths = {0,  1,  2,  3,   7,    8,    9,    15,
                                              16, 17, 31, 125, 1000, 4099, 20011};
    for (std::size_t length : lengths) {
        Bytes noise(length), zeros(length, 0x00), ones(length, 0xFF), alternating(length, 0x55),
            blocks(length), lfsr(length), run_lengths(length);
        for (auto& b : noise) b = static_cast<uint8_t>(random());
        // Each of 0x00, 0xFF and 0x0F comes up about a third of the time, so runs often cross byte
        // borders: 0x0F then 0xFF is a run of 12 ones.
        for (auto& b : blocks) b = (random() % 3 == 0) ? 0x00 : (random() % 2 ? 0xFF : 0x0F);
        uint32_t reg = 0xACE1u;  // 16-bit Fibonacci LFSR, taps 16 14 13 11
        for (auto& b : lfsr) {
            uint8_t v = 0;
            for (int k = 0; k < 8; ++k) {
                // The feedback bit is both the output and the new top bit of the register. The
                // first step from 0xACE1 gives 1 ^ 0 ^ 0 ^ 1 = 0 and leaves 0x5670. The seed must
                // not be 0, or the register would stay at 0.
                uint32_t out = ((reg >> 0) ^ (reg >> 2) ^ (reg >> 3) ^ (reg >> 5)) & 1u;
                reg = (reg >> 1) | (out << 15);
                v = static_cast<uint8_t>((v << 1) | out);
            }
            b = v;
        }
        // Runs of every length from 1 to 25 at every offset within a word.
        for (std::size_t t = 0, value = 0; t < 8 * length; value ^= 1)
            for (std::size_t end = t + 1 + random() % 25; t < end && t < 8 * length; ++t)
                run_lengths[t / 8] |= static_cast<uint8_t>(value << (7 - t % 8));
        // Seven streams for each of the 15 lengths, 105 in all. The seven of length 0 are empty,
        // so a test that reads a first bit must skip them.
        for (Bytes* s : {&noise, &zeros, &ones, &alternating, &blocks, &lfsr, &run_lengths})
            all.push_back(*s);
    }
    return all;
}

// Calls feed(bytes, count) over `s` in pieces of random sizes, short ones
// and ones long enough for the wide vector forms.
template <class Feed>
void in_pieces(const Bytes& s, unsigned seed, Feed feed) {
    std::mt19937 random(seed);
    std::size_t at = 0;
    while (at < s.size()) {
        // The 1 keeps every piece non-empty, so the loop advances, and the minimum stops the last
        // piece at the end of the stream. For an empty stream feed is never called.
        std::size_t count =
            std::min<std::size_t>(s.size() - at, 1 + random() % (random() % 2 ? 40 : 3000));
        feed(s.data() + at, count);
        at += count;
    }
}

// Runs `check` with the wide vector forms of the kernels (where the
// processor has them) and with the word-at-a-time forms.
template <class Check>
void in_both_forms(Check check) {
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide vectors" : "words");
        use_wide_vectors(wide);
        check();
    }
    // The switch outlives the call, so it is set back for the tests that run after this one.
    use_wide_vectors(true);
}

TEST(Kernels, CountOnesMatchesBitByBit) {
    in_both_forms([] {
        for (const Bytes& s : streams()) {
            int64_t literal = 0;
            for (int64_t t = 0; t < 8 * static_cast<int64_t>(s.size()); ++t) literal += bit(s, t);
            EXPECT_EQ(count_ones(s.data(), s.size()), literal);
            int64_t pieces = 0;
            in_pieces(s, 1, [&](const uint8_t* b, std::size_t c) { pieces += count_ones(b, c); });
            EXPECT_EQ(pieces, literal);
        }
    });
}

TEST(Kernels, DerivativesMatchBitByBit) {
    in_both_forms([] {
        for (const Bytes& s : streams()) {
            // Ones in the stream, in its first derivative (the XOR of neighbouring bits) and in
            // its second (the XOR of neighbouring first-derivative bits). For n bits these have n,
            // n - 1 and n - 2 terms, hence the conditions on t below.
            int64_t n1[3] = {};
            int laststrbit = 0, lastderbit = 0;
            for (int64_t t = 0; t < 8 * static_cast<int64_t>(s.size()); ++t) {
                int b = bit(s, t);
                n1[0] += b;
                if (t >= 1) {
                    int e = b ^ laststrbit;
                    n1[1] += e;
                    if (t >= 2) n1[2] += e ^ lastderbit;
                    // Stored only after the second derivative has used the previous value. At t =
                    // 1 there is no previous value yet, so this only primes it.
                    lastderbit = e;
                }
                laststrbit = b;
            }
            // One object serves all the pieces, because the first bit of a piece must be combined
            // with the last bits of the piece before.
            DerivativeCounts counts;
            in_pieces(s, 2,
                      [&](const uint8_t* b, std::size_t c) { count_derivatives(counts, b, c); });
            for (int d = 0; d < 3; ++d) EXPECT_EQ(counts.ones[d], n1[d]) << "derivative " << d;
        }
    });
    // One byte 0x80: one one in the stream and in each derivative.
    DerivativeCounts one;
    // The bits 1, 0, 0, ... give the first derivative 1, 0, 0, ... of 7 bits and the second 1, 0,
    // 0, ... of 6 bits.
    const uint8_t b = 0x80;
    count_derivatives(one, &b, 1);
    EXPECT_EQ(one.ones[0], 1);
    EXPECT_EQ(one.ones[1], 1);
    EXPECT_EQ(one.ones[2], 1);
}

// Finds the t that maximises |n * t1 - t * n1|, where t1 counts the ones in the first t bits and
// n1 those in the whole stream. The total is needed at every step, hence the separate first pass.
// The products need 64 bits: the longest stream has n = 160088, whose square is about 2.6e10.
ChangePointResult literal_change_point(const Bytes& s) {
    const int64_t n = 8 * static_cast<int64_t>(s.size());
    int64_t n1 = 0;
    for (int64_t t = 0; t < n; ++t) n1 += bit(s, t);
    ChangePointResult r;
    int64_t t1 = 0;
    for (int64_t t = 1; t <= n; ++t) {
        t1 += bit(s, t - 1);
        int64_t U = std::llabs(n * t1 - t * n1);
        // The strict comparison keeps the earliest t among equal maxima; a stream of equal bits
        // has U = 0 throughout.
        if (U > r.max) r = {U, t, t1};
    }
    return r;
}

TEST(Kernels, ChangePointMatchesBitByBit) {
    std::vector<Bytes> all = streams();
    // Equal departures at two places: the first is kept.
    all.push_back({0x0F, 0xF0});
    // With n = 24 and 12 ones, the departure is 48 after 4, 12 and 20 bits, so the change must be
    // reported at 4.
    all.push_back({0xF0, 0x0F, 0xF0});
    in_both_forms([&] {
        for (const Bytes& s : all) {
            const int64_t n = 8 * static_cast<int64_t>(s.size());
            ChangePointResult literal = literal_change_point(s);
            // The scanner takes the total number of ones at construction, so the stream is counted
            // before it is scanned. The pieces must then arrive in stream order.
            ChangePointScanner scanner(n, count_ones(s.data(), s.size()));
            in_pieces(s, 3, [&](const uint8_t* b, std::size_t c) { scanner.scan(b, c); });
            EXPECT_EQ(scanner.result().max, literal.max);
            EXPECT_EQ(scanner.result().change, literal.change);
            EXPECT_EQ(scanner.result().ones, literal.ones);
            EXPECT_EQ(scanner.bits(), n);
        }
    });
}

TEST(Kernels, ChangePointWorkedExample) {
    const Bytes s = {0x00, 0xFF};  // 8 zeros, then 8 ones
    // 16 bits with 8 ones. After 8 bits no one has been seen, so the departure is |16 * 0 - 8 * 8|
    // = 64, its largest value.
    ChangePointScanner scanner(16, 8);
    scanner.scan(s.data(), s.size());
    EXPECT_EQ(scanner.result().max, 64);
    EXPECT_EQ(scanner.result().change, 8);
    EXPECT_EQ(scanner.result().ones, 0);
}

TEST(Kernels, ChangePointProbabilityIsTheKolmogorovTail) {
    // Critical values x of the Kolmogorov distribution, Num = 2 x^2; the
    // worked example; the ends: 1 for small Num, 0 from the cut-off on.
    struct Case {
        // The tolerance is set per case because the probabilities run from 1 down to about 2e-38.
        // At Num = 8 it is tight enough to need the second term, 2 exp(-32), about 2.5e-14.
        double Num, probability, tolerance;
    } cases[] = {
        {2 * 1.3581 * 1.3581, 0.05, 2e-5},
        {2 * 1.6276 * 1.6276, 0.01, 1e-5},
        {2 * 1.9495 * 1.9495, 0.001, 1e-6},
        {0.5, 0.9639452436648751, 1e-12},  // x = 0.5
        {8, 2 * std::exp(-8.0) - 2 * std::exp(-32.0), 1e-15},
        {0.02, 1, 0},
        {87.48, 2 * std::exp(-87.48), 1e-45},
        {87.49, 0, 0},
        {200, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(change_point_probability(c.Num), c.probability, c.tolerance) << c.Num;
    // The walk starts at 0.5 because a strict fall cannot be asked where the result is already 1,
    // as at 0.02. The last step may pass the cut-off, where 0 is still below p.
    for (double Num = 0.5; Num < 87.49; Num *= 1.1) {
        double p = change_point_probability(Num);
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 1);
        EXPECT_LT(change_point_probability(Num * 1.1), p) << Num;  // falls with Num
    }
}

// The hands as the test forms them: the bits of a group of m bytes in X,
// hand kk from X[8m - 1 - (kk m + i)] weighted 2^i; then the remainder.
std::array<int64_t, 256> literal_poker(const Bytes& s, int m) {
    std::array<int64_t, 256> Freq{};
    const int N = static_cast<int>(s.size());
    // A full group is 8m bits, so at most 64 for m = 8.
    int X[80];
    auto load = [&](int first, int bytes) {
        for (int kk = 0; kk < bytes; ++kk)
            for (int i = 7; i >= 0; --i) X[kk * 8 + (7 - i)] = (s[first + kk] >> i) & 1;
    };
    // Hands are taken from the end of the first h * m bits, with the last bit of each weighted 1.
    // Each value is therefore the hand read left to right as a binary number; taking the hands
    // backwards does not change the tally.
    auto hands = [&](int h) {
        for (int kk = 0; kk < h; ++kk) {
            int value = 0;
            for (int i = 0; i < m; ++i) value += X[h * m - 1 - (kk * m + i)] << i;
            ++Freq[value];
        }
    };
    // m bytes are 8m bits, exactly 8 hands, so no hand crosses from one group to the next.
    for (int j = 0; j < N / m; ++j) {
        load(j * m, m);
        hands(8);
    }
    // The r left-over bytes give 8r / m hands, rounded down: with m = 3 and r = 1 there are 2
    // hands and 2 bits are dropped.
    int r = N % m;
    load(N / m * m, r);
    hands(r * 8 / m);
    return Freq;
}

TEST(Kernels, PokerHandsMatchTheGroupForm) {
    for (int m = 2; m <= 8; ++m)
        for (const Bytes& s : streams()) {
            PokerTally tally(m);
            const std::size_t whole = s.size() / m * m;
            // The pieces are cut without regard to m, so a group may be split between calls to
            // add. Only whole groups go this way; the remainder follows in a single last call.
            in_pieces(Bytes(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(whole)), 4,
                      [&](const uint8_t* b, std::size_t c) { tally.add(b, c); });
            tally.add_remainder(s.data() + whole, s.size() - whole);
            EXPECT_EQ(tally.counts(), literal_poker(s, m)) << "m = " << m << ", " << s.size();
        }
}

TEST(Kernels, PokerRemainderUsesOnlyWholeHands) {
    // m = 3 on one byte 10110111: hands 101 and 101; the last 2 bits are unused.
    PokerTally tally(3);
    const uint8_t b = 0xB7;
    tally.add_remainder(&b, 1);
    std::array<int64_t, 256> expected{};
    expected[5] = 2;
    EXPECT_EQ(tally.counts(), expected);
}

// Run_L is indexed by the bit value and then by the run length; 21 entries leave room for a Top of
// 20, with index 0 unused. Runs starts at 1 because only changes of bit are counted, and the first
// run follows none.
struct LiteralRuns {
    std::array<std::array<int64_t, 21>, 2> Run_L{};
    int64_t Runs = 1;
    int Start = 0;
};

// The stream must not be empty, since its first bit is read at once. Runs longer than Top are
// counted at Top.
LiteralRuns literal_runs(const Bytes& s, int Top) {
    LiteralRuns r;
    const int64_t n = 8 * static_cast<int64_t>(s.size());
    int First = bit(s, 0), Second = First;
    r.Start = First;
    int64_t Length = 1;
    for (int64_t t = 1; t < n; ++t) {
        Second = bit(s, t);
        if (Second != First) {
            ++r.Runs;
            if (Length > Top) Length = Top;
            // The run that has just ended consists of First bits; Second already belongs to the
            // next run.
            ++r.Run_L[First][Length];
            Length = 1;
        } else {
            ++Length;
        }
        First = Second;
    }
    // No change of bit follows the last run, so it is recorded here. For 0x0F the loop records the
    // 4 zeros and raises Runs to 2, and this records the 4 ones.
    if (Length > Top) Length = Top;
    ++r.Run_L[Second][Length];
    return r;
}

TEST(Kernels, RunLengthsMatchBitByBit) {
    in_both_forms([] {
        for (int Top : {2, 9, 10, 11, 12, 20})
            for (const Bytes& s : streams()) {
                if (s.empty()) continue;
                RunTally tally(Top);
                in_pieces(s, 5, [&](const uint8_t* b, std::size_t c) { tally.add(b, c); });
                // Closes the run still open at the end of the stream, so it must come before the
                // counts are read.
                tally.finish();
                LiteralRuns literal = literal_runs(s, Top);
                EXPECT_EQ(tally.runs(), literal.Runs);
                EXPECT_EQ(tally.first_bit(), literal.Start);
                EXPECT_EQ(tally.by_length(), literal.Run_L) << "Top " << Top << ", " << s.size();
            }
    });
}

// Maurer's statistic with the block values made from "0"/"1" characters.
double literal_universal(const Bytes& s, int L, int64_t Q, int64_t K) {
    // The index of the last block that held each value. A value not met yet counts as seen at
    // block 0.
    std::vector<int64_t> TAB(1 << L, 0);
    double Sum = 0;
    for (int64_t block = 0; block < Q + K; ++block) {
        std::string x;
        for (int i = 0; i < L; ++i) x += bit(s, block * L + i) ? '1' : '0';
        int IL = 0;
        for (int i = 0, weight = 1; i < L; ++i, weight *= 2)
            if (x[L - 1 - i] == '1') IL += weight;
        // The first Q blocks only fill the table. The distance is at least 1, because the table is
        // updated after this line, so the logarithm is never taken of 0.
        if (block >= Q) Sum += std::log2(static_cast<double>(block - TAB[IL]));
        TAB[IL] = block;
    }
    return Sum;
}

TEST(Kernels, UniversalMatchesTheStringForm) {
    std::mt19937 random(7);
    for (int L = 3; L <= 10; ++L) {
        const int64_t Q = 10 * (int64_t{1} << L);
        // Q is a multiple of 80, so a chunk of Q blocks fills a whole number of bytes and every
        // chunk starts on a byte border: for L = 3, 80 blocks are 30 bytes.
        const int64_t chunk = Q * L / 8;
        for (double bias : {0.5, 0.9}) {
            Bytes s(static_cast<std::size_t>(chunk * 3 + 5));
            std::bernoulli_distribution one(bias);
            for (auto& b : s) {
                int v = 0;
                for (int k = 0; k < 8; ++k) v = (v << 1) | one(random);
                b = static_cast<uint8_t>(v);
            }
            // For L = 3 the 95 bytes hold 253 whole blocks: 80 to initialize and K = 173, tested
            // as 80, 80 and 13.
            const int64_t K = 8 * static_cast<int64_t>(s.size()) / L - Q;  // a short last chunk
            UniversalScan scan(L);
            scan.initialize(s.data(), 0, Q);
            for (int64_t P = Q; P < Q + K; P += Q)
                scan.test(s.data() + P * L / 8, P, std::min(Q, Q + K - P));
            EXPECT_DOUBLE_EQ(scan.sum(), literal_universal(s, L, Q, K)) << "L = " << L;
        }
    }
}

TEST(Kernels, UniversalOnARepeatedByteSumsNothing) {
    Bytes s(3 * 2560, 0x5A);
    UniversalScan scan(8);
    scan.initialize(s.data(), 0, 2560);
    // Both remaining chunks go in one call. Block 2560 last occurred at 2559, during
    // initialization, so even the first term is log2(1) = 0 and the sum can be compared exactly.
    scan.test(s.data() + 2560, 2560, 2 * 2560);
    EXPECT_EQ(scan.sum(), 0);  // every distance is 1
}

}  // namespace

}  // namespace quarvel

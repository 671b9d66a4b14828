// Throughput of the counting kernels on 16 MB of random bytes in memory, fed
// in pieces of 64 KiB as the reading loops feed them; the kernels with wide
// vector forms with them (wide:1, where the processor has them) and without.
#include <benchmark/benchmark.h>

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

// 16 << 20 is 16,777,216 bytes, which is 256 whole pieces of 65,536, so std::min does not shorten
// the last piece unless one of the constants changes.
constexpr std::size_t kBytes = 16 << 20;
constexpr std::size_t kPiece = 64 * 1024;

// The bytes are made at the first call and kept for later ones. The fixed seed gives the same
// bytes in each run of the program, so figures from two runs can be compared.
const std::vector<uint8_t>& stream() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(kBytes);
        std::mt19937_64 random(42);
        for (auto& x : b) x = static_cast<uint8_t>(random() >> 56);
        return b;
    }();
    return bytes;
}

// The vector switch is set and the stream fetched before the timed loop, so neither is measured.
// An iteration feeds the whole stream, and the caller's tally goes on growing from one iteration
// to the next; its value matters just as something the compiler must not drop.
template <class Feed>
void in_pieces(benchmark::State& state, bool wide, Feed feed) {
    use_wide_vectors(wide);
    const std::vector<uint8_t>& s = stream();
    for (auto _ : state)
        for (std::size_t at = 0; at < s.size(); at += kPiece)
            feed(s.data() + at, std::min(kPiece, s.size() - at));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}

void BM_CountOnes(benchmark::State& state) {
    int64_t ones = 0;
    in_pieces(state, state.range(0) != 0,
              [&](const uint8_t* b, std::size_t c) { ones += count_ones(b, c); });
    benchmark::DoNotOptimize(ones);
}
BENCHMARK(BM_CountOnes)->ArgName("wide")->Arg(1)->Arg(0);

void BM_Derivatives(benchmark::State& state) {
    DerivativeCounts counts;
    in_pieces(state, state.range(0) != 0,
              [&](const uint8_t* b, std::size_t c) { count_derivatives(counts, b, c); });
    benchmark::DoNotOptimize(counts);
}
BENCHMARK(BM_Derivatives)->ArgName("wide")->Arg(1)->Arg(0);

void BM_ChangePoint(benchmark::State& state) {
    use_wide_vectors(state.range(0) != 0);
    const int64_t n = 8 * static_cast<int64_t>(kBytes);
    // The scanner is given the number of ones in the whole stream before it starts, so they are
    // counted here, outside the timing. An iteration needs a new scanner because n and n1 describe
    // one pass over the stream.
    const int64_t n1 = count_ones(stream().data(), kBytes);
    for (auto _ : state) {
        ChangePointScanner scanner(n, n1);
        for (std::size_t at = 0; at < kBytes; at += kPiece)
            scanner.scan(stream().data() + at, std::min(kPiece, kBytes - at));
        benchmark::DoNotOptimize(scanner.result());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_ChangePoint)->ArgName("wide")->Arg(1)->Arg(0);

void BM_Poker(benchmark::State& state) {
    const int m = static_cast<int>(state.range(0));
    PokerTally tally(m);
    in_pieces(state, true, [&](const uint8_t* b, std::size_t c) { tally.add(b, c); });
    benchmark::DoNotOptimize(tally.counts());
}
BENCHMARK(BM_Poker)->DenseRange(2, 8);

void BM_Runs(benchmark::State& state) {
    RunTally tally(20);
    in_pieces(state, state.range(0) != 0,
              [&](const uint8_t* b, std::size_t c) { tally.add(b, c); });
    benchmark::DoNotOptimize(tally.runs());
}
BENCHMARK(BM_Runs)->ArgName("wide")->Arg(1)->Arg(0);

void BM_Universal(benchmark::State& state) {
    const int L = static_cast<int>(state.range(0));
    const int64_t Q = 10 * (int64_t{1} << L);
    // Q blocks of L bits, in bytes: L = 3 gives Q = 80 and 30 bytes, L = 10 gives 10,240 and
    // 12,800. From L = 3 up the division is exact, so a chunk starts on a block boundary. Chunk 0
    // initializes the scan; chunk k is tested as the blocks from k * Q on.
    const int64_t chunk = Q * L / 8;
    const int64_t chunks = static_cast<int64_t>(kBytes) / chunk;
    for (auto _ : state) {
        UniversalScan scan(L);
        scan.initialize(stream().data(), 0, Q);
        for (int64_t k = 1; k < chunks; ++k) scan.test(stream().data() + k * chunk, k * Q, Q);
        benchmark::DoNotOptimize(scan.sum());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chunks * chunk));
}
BENCHMARK(BM_Universal)->Arg(3)->Arg(8)->Arg(10);

}  // namespace

}  // namespace quarvel

using namespace quarvel;

BENCHMARK_MAIN();

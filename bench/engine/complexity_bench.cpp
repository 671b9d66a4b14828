// The complexity kernels on random streams: the Berlekamp-Massey profiler and
// the half-GCD's partial quotients, and the literal one-byte-per-bit
// Berlekamp-Massey they replace.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/kernels/half_gcd.h"
#include "engine/kernels/linear_complexity.h"
#include "engine/kernels/sequence_complexity.h"
#include "tests/engine/complexity_reference.h"

namespace quarvel {

namespace {

// The seed is fixed, so benchmarks of equal length work on identical bytes and their times can be
// compared.
std::vector<uint8_t> random_bytes(int32_t nbits) {
    RandomWords gen(20240101);
    // Rounds up to whole bytes: 9 bits need 2.
    std::vector<uint8_t> bytes((nbits + 7) / 8);
    for (auto& byte : bytes) byte = static_cast<uint8_t>(gen() >> 56);
    return bytes;
}

// The lengths at which both methods run: the boundary between them lies
// where their times cross.
void profile_lengths(benchmark::internal::Benchmark* b) {
    // The points are densest from 131072 to 262144 bits, with 196608 and 229376 between them.
    for (int64_t n : {100000, 1 << 17, 3 << 16, 7 << 15, 1 << 18, 1 << 19, 1000000}) b->Arg(n);
}

// The profiler advances through the stream once, so each iteration builds a new one and its set-up
// counts in the time. The input is made before the loop and does not.
void BM_LinearComplexityProfiler(benchmark::State& state) {
    const auto nbits = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> bytes = random_bytes(nbits);
    for (auto _ : state) {
        LinearComplexityProfiler profiler(bytes.data(), nbits);
        // Advanced bit by bit, as the test operation did between its polls.
        for (int32_t j = 1; j <= nbits; ++j) profiler.advance_to(j);
        benchmark::DoNotOptimize(profiler.result());
    }
    // Computed from the kernel's own memory formula, not measured; the cast comes before the
    // division so that fractions survive.
    state.counters["bytes_per_bit"] =
        static_cast<double>(LinearComplexityProfiler::memory_needed(nbits)) / nbits;
}
BENCHMARK(BM_LinearComplexityProfiler)
    ->Apply(profile_lengths)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Registered apart from the shorter lengths so that the single iteration applies here alone: the
// work of Berlekamp-Massey grows with the square of the length.
BENCHMARK(BM_LinearComplexityProfiler)
    ->Arg(10000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Shared by the random and the half-periodic streams; bytes must hold at least range(0) bits. The
// quotient degrees arrive in spans, and a new tally per iteration keeps one pass from adding to
// the last.
void run_half_gcd(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    const auto nbits = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        quarvel::QuotientTally tally;
        quarvel::partial_quotient_degrees(bytes.data(), nbits, [&](std::span<const int32_t> d) {
            tally.take(d);
            return true;
        });
        benchmark::DoNotOptimize(tally.result());
    }
    state.counters["bytes_per_bit"] =
        static_cast<double>(quarvel::partial_quotients_memory(nbits)) / nbits;
}

void BM_LinearComplexityHalfGcd(benchmark::State& state) {
    run_half_gcd(state, random_bytes(static_cast<int32_t>(state.range(0))));
}
BENCHMARK(BM_LinearComplexityHalfGcd)
    ->Apply(profile_lengths)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LinearComplexityHalfGcd)
    ->Arg(10000000)
    ->Arg(100000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A stream of period 7 for its first half, random after: one quotient of
// degree near n / 2, found by a Newton inverse.
void BM_LinearComplexityHalfGcdSteadyThenRandom(benchmark::State& state) {
    const auto nbits = static_cast<int32_t>(state.range(0));
    std::vector<uint8_t> bytes = random_bytes(nbits);
    const Bits steady = periodic_bits(bits_of("0010111"), nbits / 2);
    const std::vector<uint8_t> steady_bytes = pack_bits(steady);
    // nbits / 16 bytes are the first half of the stream: for 10000000 bits, 625000 bytes carry the
    // 5000000 periodic bits. The remaining bytes stay random.
    std::copy(steady_bytes.begin(), steady_bytes.begin() + nbits / 16, bytes.begin());
    run_half_gcd(state, bytes);
}
BENCHMARK(BM_LinearComplexityHalfGcdSteadyThenRandom)
    ->Arg(10000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// How soon a caller polling through `take` can stop the half-GCD: the longest
// time between two calls of `take`, and with a stop asked for range(1) ms into
// the run (0: none), the time from that call's false to the return.
void BM_LinearComplexityHalfGcdPolls(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto nbits = static_cast<int32_t>(state.range(0));
    const auto stop_after = std::chrono::milliseconds(state.range(1));
    const std::vector<uint8_t> bytes = random_bytes(nbits);
    double longest_gap = 0, stop_time = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start, stopped;
        const bool finished =
            quarvel::partial_quotient_degrees(bytes.data(), nbits, [&](std::span<const int32_t>) {
                const Clock::time_point now = Clock::now();
                longest_gap =
                    std::max(longest_gap, std::chrono::duration<double>(now - last).count());
                last = now;
                if (stop_after.count() == 0 || now - start < stop_after) return true;
                stopped = now;
                return false;
            });
        if (!finished) stop_time = std::chrono::duration<double>(Clock::now() - stopped).count();
    }
    state.counters["longest_gap_ms"] = 1000 * longest_gap;
    state.counters["stop_ms"] = 1000 * stop_time;
}
BENCHMARK(BM_LinearComplexityHalfGcdPolls)
    ->Args({100000000, 0})
    ->Args({100000000, 9000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LinearComplexityLiteral(benchmark::State& state) {
    const auto nbits = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> bytes = random_bytes(nbits);
    Bits bits(nbits);
    // Unpacks the most significant bit first, outside the timed loop: bit 10 is byte 1 shifted
    // right by 5.
    for (int32_t i = 0; i < nbits; ++i) bits[i] = (bytes[i / 8] >> (7 - i % 8)) & 1;
    for (auto _ : state) benchmark::DoNotOptimize(literal_linear_profile(bits).jumps);
}
// 100000 bits is also the shortest of profile_lengths, which gives a direct comparison with both
// kernels on the same stream.
BENCHMARK(BM_LinearComplexityLiteral)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SequenceComplexityParser(benchmark::State& state) {
    const auto nbits = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> bytes = random_bytes(nbits);
    for (auto _ : state) {
        // Parsing uses the parser up: begin_phrase returns false once to end the loop below, so
        // each iteration needs a new parser.
        SequenceComplexityParser parser(bytes.data(), nbits);
        while (parser.begin_phrase()) parser.finish_phrase();
        benchmark::DoNotOptimize(parser.result());
    }
    state.counters["bytes_per_bit"] =
        static_cast<double>(SequenceComplexityParser::memory_needed(nbits)) / nbits;
}
BENCHMARK(BM_SequenceComplexityParser)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

}  // namespace quarvel

using namespace quarvel;

BENCHMARK_MAIN();

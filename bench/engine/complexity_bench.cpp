// The complexity kernels on random streams, and the literal one-byte-per-bit
// Berlekamp-Massey they replace.
#include <benchmark/benchmark.h>

#include "engine/kernels/linear_complexity.h"
#include "engine/kernels/sequence_complexity.h"
#include "tests/engine/complexity_reference.h"

namespace quarvel {

namespace {

std::vector<uint8_t> random_bytes(int32_t nbits) {
    RandomWords gen(20240101);
    std::vector<uint8_t> bytes((nbits + 7) / 8);
    for (auto& byte : bytes) byte = static_cast<uint8_t>(gen() >> 56);
    return bytes;
}

void BM_LinearComplexityProfiler(benchmark::State& state) {
    const auto nbits = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> bytes = random_bytes(nbits);
    for (auto _ : state) {
        LinearComplexityProfiler profiler(bytes.data(), nbits);
        // Advanced bit by bit, as the test operation does between its polls.
        for (int32_t j = 1; j <= nbits; ++j) profiler.advance_to(j);
        benchmark::DoNotOptimize(profiler.result());
    }
    state.counters["bytes_per_bit"] =
        static_cast<double>(LinearComplexityProfiler::memory_needed(nbits)) / nbits;
}
BENCHMARK(BM_LinearComplexityProfiler)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LinearComplexityLiteral(benchmark::State& state) {
    const auto nbits = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> bytes = random_bytes(nbits);
    Bits bits(nbits);
    for (int32_t i = 0; i < nbits; ++i) bits[i] = (bytes[i / 8] >> (7 - i % 8)) & 1;
    for (auto _ : state) benchmark::DoNotOptimize(literal_linear_profile(bits).jumps);
}
BENCHMARK(BM_LinearComplexityLiteral)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SequenceComplexityParser(benchmark::State& state) {
    const auto nbits = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> bytes = random_bytes(nbits);
    for (auto _ : state) {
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

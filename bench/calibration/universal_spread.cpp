// universal_spread: the spread of the Universal test's statistic for random
// streams. Prints, per block length, the moments of one log2 distance, the
// variance factor c(L, K) = K Var(Test) / Var(log2 A) at K = 1000 * 2^L (the
// fewest testing blocks a file gives) and its limit, and the exact standard
// deviation against the correction the test used before. With --simulate R,
// also R simulated files per length from xoshiro256** (a generator unlike the
// AES key streams of calibrate), their standard deviation of Test and its
// ratio to the exact one with the ratio's standard error.
#include "engine/universal_spread.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

struct Xoshiro256 {
    uint64_t s[4];
    explicit Xoshiro256(uint64_t seed) {
        for (uint64_t& w : s) {  // splitmix64
            seed += 0x9e3779b97f4a7c15;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
            z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
            w = z ^ (z >> 31);
        }
    }
    uint64_t next() {
        const uint64_t result = std::rotl(s[1] * 5, 7) * 9, t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = std::rotl(s[3], 45);
        return result;
    }
};

// Test = the mean log2 distance over K blocks after Q = 10 * 2^L, blocks
// numbered from 0 and a value not seen yet taken as last seen at block 0.
double simulated_statistic(int L, int64_t K, Xoshiro256& rng) {
    const int64_t Q = int64_t{10} << L;
    std::vector<int64_t> last(std::size_t{1} << L, 0);
    std::vector<double> log2_of;  // log2 of small distances
    log2_of.resize(std::size_t{64} << L);
    for (std::size_t i = 1; i < log2_of.size(); ++i) log2_of[i] = std::log2(static_cast<double>(i));
    const int per_word = 64 / L;
    const uint64_t mask = (uint64_t{1} << L) - 1;
    double sum = 0;
    uint64_t word = 0;
    int left = 0;
    for (int64_t n = 0; n < Q + K; ++n) {
        if (left == 0) {
            word = rng.next();
            left = per_word;
        }
        const uint64_t v = word & mask;
        word >>= L;
        --left;
        if (n >= Q) {
            const int64_t distance = n - last[v];
            sum += static_cast<std::size_t>(distance) < log2_of.size()
                       ? log2_of[static_cast<std::size_t>(distance)]
                       : std::log2(static_cast<double>(distance));
        }
        last[v] = n;
    }
    return sum / static_cast<double>(K);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"The spread of the Universal statistic for random streams"};
    int least = 3, most = 10, repeats = 0,
        threads = static_cast<int>(std::thread::hardware_concurrency());
    uint64_t seed = 1;
    app.add_option("--least", least, "shortest block length")->check(CLI::Range(1, 16));
    app.add_option("--most", most, "longest block length")->check(CLI::Range(1, 16));
    app.add_option("--simulate", repeats, "simulated files per block length (0: none)");
    app.add_option("--threads", threads, "threads for the simulation")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "seed of the simulation");
    CLI11_PARSE(app, argc, argv);

    std::printf("%2s %10s %8s %7s %7s %12s %12s", "L", "E log2 A", "Var", "c(L,K)", "c(L,inf)",
                "sd(Test)", "exact/old");
    if (repeats > 0) std::printf(" %12s %8s %6s", "simulated", "sim/exact", "se");
    std::printf("\n");
    for (int L = least; L <= most; ++L) {
        const quarvel::UniversalMoments m = quarvel::universal_moments(L);
        const int64_t K = int64_t{1000} << L;
        const double factor = quarvel::universal_variance_factor(L, K);
        const double sd = std::sqrt(factor * m.variance / static_cast<double>(K));
        const double old = (0.7 - 0.8 / L + (0.6 + 12.8 / L) * std::pow(double(K), -4.0 / L)) *
                           std::sqrt(m.variance / static_cast<double>(K));
        std::printf("%2d %10.7f %8.5f %7.4f %7.4f %12.6g %12.4f", L, m.mean, m.variance, factor,
                    1 + 2 * m.sum_cov / m.variance, sd, sd / old);
        if (repeats > 0) {
            std::vector<double> values(static_cast<std::size_t>(repeats));
            std::atomic<int> next{0};
            std::vector<std::thread> pool;
            for (int t = 0; t < threads; ++t)
                pool.emplace_back([&] {
                    for (int i; (i = next++) < repeats;) {
                        Xoshiro256 rng(seed * 1000003 + static_cast<uint64_t>(L) * 7919 +
                                       static_cast<uint64_t>(i) * 0x1000193);
                        values[static_cast<std::size_t>(i)] = simulated_statistic(L, K, rng);
                    }
                });
            for (std::thread& t : pool) t.join();
            double mean = 0;
            for (double v : values) mean += v;
            mean /= repeats;
            double ss = 0;
            for (double v : values) ss += (v - mean) * (v - mean);
            const double simulated = std::sqrt(ss / (repeats - 1));
            std::printf(" %12.6g %8.4f %6.4f", simulated, simulated / sd,
                        std::sqrt(0.5 / (repeats - 1)));
        }
        std::printf("\n");
    }
}

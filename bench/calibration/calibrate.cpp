// calibrate: how uniform each test's tail probabilities are for a good
// generator. Runs the tests as the fast track runs them (default parameters,
// no report) over many AES-128-CTR key streams, a different key for every
// file, at several file sizes, Poker hand sizes and Universal block lengths,
// and prints per test and size N, the fractions below 0.05, 0.01 and 0.001,
// the decile counts with their chi-square probability, the
// Kolmogorov-Smirnov distance to uniform with its probability, and the
// probability of Fisher's L of the repeated-tests assessment.
#include <openssl/evp.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "assessment/uniformity.h"
#include "engine/library.h"
#include "engine/run_parameters.h"
#include "engine/test_table.h"

namespace quarvel {

namespace {

struct Options {
    int files = 500;
    std::vector<int32_t> sizes = {3100, 40000, 130000, 1000000};
    std::vector<int> hands = {2, 3, 5, 8};
    std::vector<int> blocks = {3, 4, 5, 6, 7, 8, 9, 10};
    // The fast track's table offers the whole file up to 1000 bits.
    std::vector<int32_t> linear_bits = {1000};
    std::vector<std::string> tests;  // command names; empty: every test with a probability
    int jobs = 1;
    uint64_t seed = 1;
};

// One test with its parameters on files of one size.
struct Config {
    TestId test;
    int32_t size;   // bytes of each file
    int32_t bits;   // bits the test takes (the Universal test sizes itself)
    int parameter;  // Poker hand size or Universal block length; 0 for the others
};

struct Record {
    uint32_t config;
    float probability;
};

bool chosen(const Options& o, TestId id) {
    if (o.tests.empty()) return true;
    for (const std::string& name : o.tests)
        if (name == test_info(id).command_name) return true;
    return false;
}

std::vector<Config> configs(const Options& o) {
    std::vector<Config> all;
    for (int32_t size : o.sizes) {
        for (int i = 0; i < kTestCount; ++i) {
            const TestId id = static_cast<TestId>(i);
            // The Sequence Complexity test gives a threshold, not a probability.
            if (id == TestId::SequenceComplexity || !chosen(o, id)) continue;
            if (id == TestId::Poker) {
                for (int m : o.hands) all.push_back({id, size, 8 * size, m});
            } else if (id == TestId::Universal) {
                for (int L : o.blocks)
                    if (size >= universal_minimum_bytes(L)) all.push_back({id, size, 0, L});
            } else if (id == TestId::LinearComplexity) {
                for (int32_t bits : o.linear_bits)
                    if (bits <= 8 * size) all.push_back({id, size, bits, 0});
            } else {
                all.push_back({id, size, 8 * size, 0});
            }
        }
    }
    return all;
}

// The finaliser of SplitMix64: a bijection that spreads every input bit.
uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The AES-128-CTR key stream of file `index` of size `size`: its key is a
// hash of the seed, the size and the index: another key for every file.
// The AES-128-CTR key stream of file `index` of `size` bytes, its key made
// from the seed, the size and the index; empty when OpenSSL fails.
std::vector<uint8_t> keystream(uint64_t seed, int32_t size, int index) {
    constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ULL;
    uint64_t h =
        mix(mix(mix(seed + kGolden) ^ static_cast<uint64_t>(size)) ^ static_cast<uint64_t>(index));
    unsigned char key[16], iv[16] = {};
    for (int half = 0; half < 2; ++half) {
        uint64_t word = mix(h + (half + 1) * kGolden);
        for (int b = 0; b < 8; ++b) key[8 * half + b] = static_cast<unsigned char>(word >> 8 * b);
    }
    std::vector<unsigned char> zeros(static_cast<std::size_t>(size)), stream(zeros.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int length = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_128_ctr(), nullptr, key, iv) == 1 &&
              EVP_EncryptUpdate(ctx, stream.data(), &length, zeros.data(), size) == 1 &&
              length == size;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return {};
    stream.resize(static_cast<std::size_t>(size));
    return stream;
}

// Worker `w` of `jobs`: every jobs-th (size, file) pair, its records into
// `records`. False, with a line on standard error, when a run fails.
bool work(const Options& o, const std::vector<Config>& all, int w, std::vector<Record>& records) {
    const int tasks = static_cast<int>(o.sizes.size()) * o.files;
    for (int task = w; task < tasks; task += o.jobs) {
        const int32_t size = o.sizes[task / o.files];
        const std::vector<uint8_t> data = keystream(o.seed, size, task % o.files);
        if (data.empty()) {
            std::fprintf(stderr, "calibrate: the key stream cannot be made\n");
            return false;
        }
        for (uint32_t k = 0; k < all.size(); ++k) {
            const Config& c = all[k];
            if (c.size != size) continue;
            const RunParameters parameters{c.bits, c.test == TestId::Poker ? c.parameter : 8,
                                           c.test == TestId::Universal ? c.parameter : 0};
            const TestResult result = run_test(c.test, ByteSource::buffer(data), parameters);
            if (result.status != RunStatus::Completed || !result.outcome.probability) {
                std::fprintf(stderr, "calibrate: the %s test did not complete on %d bytes\n",
                             test_info(c.test).command_name, size);
                return false;
            }
            records.push_back({k, static_cast<float>(*result.outcome.probability)});
        }
    }
    return true;
}

// Runs the workers on threads and collects each configuration's probabilities.
bool collect(const Options& o, const std::vector<Config>& all,
             std::vector<std::vector<float>>& probabilities) {
    std::vector<std::vector<Record>> records(static_cast<std::size_t>(o.jobs));
    std::vector<char> ok(records.size(), 0);
    std::vector<std::thread> workers;
    for (int w = 0; w < o.jobs; ++w)
        workers.emplace_back([&, w] { ok[w] = work(o, all, w, records[w]); });
    for (std::thread& t : workers) t.join();
    probabilities.assign(all.size(), {});
    for (std::size_t w = 0; w < records.size(); ++w) {
        if (!ok[w]) return false;
        for (const Record& r : records[w]) probabilities[r.config].push_back(r.probability);
    }
    return true;
}

std::string parameter_text(const Config& c) {
    if (c.test == TestId::Poker) return "m = " + std::to_string(c.parameter);
    if (c.test == TestId::Universal) return "L = " + std::to_string(c.parameter);
    if (c.test == TestId::LinearComplexity) return std::to_string(c.bits) + " bits";
    return "";
}

void print_table(const std::vector<Config>& all,
                 const std::vector<std::vector<float>>& probabilities) {
    std::printf(
        "| Test | Bytes | Parameter | N | < 0.05 | < 0.01 | < 0.001 | Deciles | Deciles P "
        "| KS D | KS P | Fisher P |\n");
    std::printf("|---|---:|---|---:|---:|---:|---:|---|---:|---:|---:|---:|\n");
    for (std::size_t k = 0; k < all.size(); ++k) {
        const Uniformity u = measure_uniformity(probabilities[k]);
        std::string deciles;
        for (int32_t count : u.deciles)
            deciles += (deciles.empty() ? "" : " ") + std::to_string(count);
        std::printf("| %s | %d | %s | %d | %.3f | %.3f | %.3f | %s | %.3g | %.3f | %.3g | %.3g |\n",
                    test_info(all[k].test).name, all[k].size, parameter_text(all[k]).c_str(), u.N,
                    u.below05, u.below01, u.below001, deciles.c_str(), u.deciles_probability,
                    u.ks_distance, u.ks_probability, u.fisher_probability);
    }
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    Options o;
    CLI::App app{
        "Runs the tests, as the fast track runs them, over AES-128-CTR key streams (a different "
        "key for every file) and prints how uniform each test's probabilities are."};
    app.name("calibrate");
    app.add_option("--files", o.files, "Files per size")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--sizes", o.sizes, "File sizes in bytes")
        ->delimiter(',')
        ->capture_default_str()
        ->check(CLI::Range(12, INT32_MAX / 8));
    app.add_option("--hands", o.hands, "Poker hand sizes")
        ->delimiter(',')
        ->capture_default_str()
        ->check(CLI::Range(2, 8));
    app.add_option("--blocks", o.blocks, "Universal block lengths (each where the size allows)")
        ->delimiter(',')
        ->capture_default_str()
        ->check(CLI::Range(3, 10));
    app.add_option("--linear-bits", o.linear_bits,
                   "Linear Complexity bit counts (each where the size allows; the time grows with "
                   "the square)")
        ->delimiter(',')
        ->capture_default_str()
        ->check(CLI::Range(96, INT32_MAX));
    app.add_option("--tests", o.tests,
                   "Tests by command name (default: every test with a probability)")
        ->delimiter(',');
    app.add_option("--jobs", o.jobs, "Worker threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    app.add_option("--seed", o.seed, "Seed of the keys")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    for (const std::string& name : o.tests) {
        const TestInfo* info = find_test(name);
        if (!info || info->id == TestId::SequenceComplexity) {
            std::fprintf(stderr, "calibrate: --tests: '%s' is not a test with a probability\n",
                         name.c_str());
            return 2;
        }
    }

    const std::vector<Config> all = configs(o);
    if (all.empty()) {
        std::fprintf(stderr, "calibrate: no test fits the sizes given\n");
        return 2;
    }
    std::vector<std::vector<float>> probabilities;
    if (!collect(o, all, probabilities)) return 1;
    std::printf("%d AES-128-CTR files per size, seed %llu\n\n", o.files,
                static_cast<unsigned long long>(o.seed));
    print_table(all, probabilities);
    return 0;
}

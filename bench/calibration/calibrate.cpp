// calibrate: how uniform each test's tail probabilities are for a good
// generator. Runs the tests as the fast track runs them (default parameters,
// no report) over many AES-128-CTR key streams, a different key for every
// file, at several file sizes, Poker hand sizes and Universal block lengths,
// and prints per test and size N, the fractions below 0.05, 0.01 and 0.001,
// the decile counts with their chi-square probability, the
// Kolmogorov-Smirnov distance to uniform with its probability, and the
// probability of Fisher's L of the repeated-tests assessment.
#include <openssl/evp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assessment/uniformity.h"
#include "engine/run_settings.h"
#include "engine/test_operations.h"
#include "engine/test_table.h"
#include "platform/keyboard.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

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
                    if (size >= universal_minimum_file_size(L)) all.push_back({id, size, 0, L});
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
bool write_keystream(const fs::path& path, uint64_t seed, int32_t size, int index) {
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
    if (!ok) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(stream.data()), size);
    return static_cast<bool>(out.flush());
}

// Runs one test on the file in inbuffer as the fast track sets it up.
bool run_test(const Config& c) {
    state().filesize = c.size;
    state().n = c.bits;
    state().N = c.bits / 8;
    state().current_bitsize = c.bits;
    if (c.test == TestId::Poker) state().m = static_cast<int16_t>(c.parameter);
    if (c.test == TestId::Universal) state().blocksize = static_cast<int16_t>(c.parameter);
    std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "%d", c.bits);
    test_info(c.test).operation(1, state().inputfilename);
    return !state().returntomenu && !state().finishedprogram;
}

// Worker `w` of `jobs`: every jobs-th (size, file) pair, its records to `out`.
int work(const Options& o, const std::vector<Config>& all, const fs::path& dir, int w,
         const fs::path& out) {
    const fs::path data = dir / ("data." + std::to_string(w));
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s", data.c_str());
    state().inputfilename = state().inbuffer;
    std::vector<Record> records;
    const int tasks = static_cast<int>(o.sizes.size()) * o.files;
    for (int task = w; task < tasks; task += o.jobs) {
        const int32_t size = o.sizes[task / o.files];
        const int index = task % o.files;
        if (!write_keystream(data, o.seed, size, index)) {
            std::fprintf(stderr, "calibrate: cannot write %s\n", data.c_str());
            return 1;
        }
        for (uint32_t k = 0; k < all.size(); ++k) {
            if (all[k].size != size) continue;
            if (!run_test(all[k])) {
                std::fprintf(stderr, "calibrate: the %s test did not complete on %d bytes\n",
                             test_info(all[k].test).command_name, size);
                return 1;
            }
            records.push_back({k, fields().ta_pr});
        }
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(records.data()),
               static_cast<std::streamsize>(records.size() * sizeof(Record)));
    return file.flush() ? 0 : 1;
}

// Runs the workers in child processes (the engine's state is one per
// process) and collects each configuration's probabilities.
bool collect(const Options& o, const std::vector<Config>& all,
             std::vector<std::vector<float>>& probabilities) {
    std::string pattern = (fs::temp_directory_path() / "calibrate.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("calibrate: mkdtemp");
        return false;
    }
    const fs::path dir = pattern;
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (int w = 0; w < o.jobs; ++w) {
        pid_t pid = ::fork();
        if (pid == 0) _exit(work(o, all, dir, w, dir / ("records." + std::to_string(w))));
        if (pid < 0) {
            std::perror("calibrate: fork");
            break;
        }
        children.push_back(pid);
    }
    bool ok = static_cast<int>(children.size()) == o.jobs;
    for (pid_t pid : children) {
        int status = 0;
        ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
             ok;
    }
    probabilities.assign(all.size(), {});
    for (int w = 0; ok && w < o.jobs; ++w) {
        std::ifstream in(dir / ("records." + std::to_string(w)), std::ios::binary);
        Record r;
        while (in.read(reinterpret_cast<char*>(&r), sizeof r)) {
            if (r.config >= all.size())
                ok = false;
            else
                probabilities[r.config].push_back(r.probability);
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok;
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
    app.add_option("--jobs", o.jobs, "Worker processes")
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

    detach_keyboard();
    run_settings().write_report = false;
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

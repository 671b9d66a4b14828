// The calibration tool: its uniformity figures on collections of known
// shape, and a small run of the tool itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "assessment/uniformity.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {

using quarvel::measure_uniformity;
using quarvel::Uniformity;

TEST(Uniformity, EvenlySpreadProbabilities) {
    // (k - 0.5) / N: ten in every decile, 5 below 0.05 and 1 below 0.01, and
    // the distance to uniform is half a step.
    std::vector<float> p;
    for (int k = 1; k <= 100; ++k) p.push_back((k - 0.5f) / 100);
    const Uniformity u = measure_uniformity(p);
    EXPECT_EQ(u.N, 100);
    EXPECT_DOUBLE_EQ(u.below05, 0.05);
    EXPECT_DOUBLE_EQ(u.below01, 0.01);
    EXPECT_DOUBLE_EQ(u.below001, 0);
    for (int32_t count : u.deciles) EXPECT_EQ(count, 10);
    EXPECT_NEAR(u.deciles_probability, 1, 1e-6);
    EXPECT_NEAR(u.ks_distance, 0.005, 1e-6);
    EXPECT_NEAR(u.ks_probability, 1, 1e-6);
    EXPECT_GT(u.fisher_probability, 0.3);
}

TEST(Uniformity, CrowdedProbabilitiesAreRejected) {
    // All at 0.001 (not below it), and a 1 that belongs to the last decile.
    std::vector<float> p(99, 0.001f);
    p.push_back(1);
    const Uniformity u = measure_uniformity(p);
    EXPECT_DOUBLE_EQ(u.below05, 0.99);
    EXPECT_DOUBLE_EQ(u.below001, 0);
    EXPECT_EQ(u.deciles[0], 99);
    EXPECT_EQ(u.deciles[9], 1);
    EXPECT_LT(u.deciles_probability, 1e-6);
    EXPECT_NEAR(u.ks_distance, 0.99 - 0.001, 1e-6);
    EXPECT_LT(u.ks_probability, 1e-6);
    EXPECT_LT(u.fisher_probability, 1e-6);
}

TEST(Uniformity, DecileTailWithoutTheResultFields) {
    // Deciles of 20, 0 and eight of 10: chi-square 20 on 9 degrees of freedom.
    std::vector<float> p;
    for (int decile = 0; decile < 10; ++decile) {
        const int count = decile == 0 ? 20 : decile == 1 ? 0 : 10;
        for (int k = 0; k < count; ++k) p.push_back(decile / 10.0f + 0.05f);
    }
    fields().chiprob = -1;
    const Uniformity u = measure_uniformity(p);
    EXPECT_NEAR(u.deciles_probability, 0.0179124, 1e-6);
    EXPECT_EQ(fields().chiprob, -1);
}

int run(const std::string& args, std::string& out) {
    std::FILE* pipe = ::popen((std::string("'" CALIBRATE "' ") + args + " 2>&1").c_str(), "r");
    char buffer[4096];
    out.clear();
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
    int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Calibrate, SmallRunGivesEveryRow) {
    std::string out;
    ASSERT_EQ(run("--files 3 --sizes 3100,4000 --hands 4,8 --blocks 3,4 --jobs 2", out), 0) << out;
    for (const char* row :
         {"| Frequency | 3100 |  | 3 |", "| Change Point | 4000 |  | 3 |",
          "| Poker | 3100 | m = 4 | 3 |", "| Poker | 4000 | m = 8 | 3 |",
          "| Linear Complexity | 3100 | 1000 bits | 3 |", "| Universal | 3100 | L = 3 | 3 |"})
        EXPECT_NE(out.find(row), std::string::npos) << row << "\n" << out;
    // L = 4 needs 10100 bytes; the Sequence Complexity test has no probability.
    EXPECT_EQ(out.find("L = 4"), std::string::npos);
    EXPECT_EQ(out.find("Sequence"), std::string::npos);
    // The same seed gives the same keys and figures whatever the jobs.
    std::string again;
    ASSERT_EQ(run("--files 3 --sizes 3100,4000 --hands 4,8 --blocks 3,4 --jobs 3", again), 0);
    EXPECT_EQ(again, out);
}

TEST(Calibrate, SeedsGiveOtherKeys) {
    // Seeds 1 and 2 with files 0-3: keys made from seed ^ index would be the
    // same four in another order, and the figures would not change.
    std::string one, two;
    ASSERT_EQ(run("--files 4 --sizes 3100 --tests frequency --seed 1", one), 0);
    ASSERT_EQ(run("--files 4 --sizes 3100 --tests frequency --seed 2", two), 0);
    EXPECT_NE(one.substr(one.find('\n')), two.substr(two.find('\n')));
}

TEST(Calibrate, BadOptionsAreRefused) {
    std::string out;
    EXPECT_EQ(run("--tests sequence", out), 2);
    EXPECT_NE(out.find("'sequence' is not a test with a probability"), std::string::npos) << out;
    EXPECT_NE(run("--hands 9", out), 0);
    EXPECT_EQ(run("--tests universal --sizes 3000", out), 2);
    EXPECT_NE(out.find("no test fits"), std::string::npos) << out;
}

}  // namespace

}  // namespace quarvel

// The command line's Fisher tail: double precision for any number of files.
#include "assessment/assessment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quarvel {

namespace {

// Q(k, y) = e^-y sum_{i<k} y^i / i! for whole k, summed in logarithms.
double closed_form_tail(int k, double y) {
    double sum = 0;
    for (int i = 0; i < k; ++i) sum += std::exp(-y + i * std::log(y) - std::lgamma(i + 1.0));
    return sum;
}

TEST(ChiSquareTail, MatchesTheClosedFormForAnyDegreesOfFreedom) {
    for (int k : {1, 5, 50, 500, 5000, 50000})
        for (double ratio : {0.5, 0.9, 0.97, 1.0, 1.03, 1.1, 2.0}) {
            double y = k * ratio;
            double expected = closed_form_tail(k, y);
            EXPECT_NEAR(quarvel::chi_square_tail(2.0 * k, 2 * y), expected, 1e-9 + 1e-9 * expected)
                << "k = " << k << ", y = " << y;
        }
    EXPECT_EQ(quarvel::chi_square_tail(10, 0), 1);
}

TEST(ChiSquareTail, AssessesHundredsOfProbabilities) {
    std::vector<float> rs;
    for (int i = 0; i < 500; ++i) rs.push_back((i + 0.5f) / 500);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Assessment a = assess(rs, quarvel::FisherTail::Precise);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(a.degrees_of_freedom, 1000);
    EXPECT_NEAR(a.chiprob, closed_form_tail(500, a.L / 2), 1e-9);
    EXPECT_GT(a.chiprob, 0.3);  // evenly spread probabilities fit the uniform law
}

}  // namespace

}  // namespace quarvel

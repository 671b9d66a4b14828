// The runs assessed together: the runs of one test over the same number of
// bits with the same hand size (Poker) or block length (Universal). Both
// --assess and --assess-from judge each such group on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "assessment/assessment.h"
#include "engine/outcome.h"

namespace quarvel {

struct RunGroup {
    TestId test = TestId::Frequency;
    int64_t bits = 0;
    int parameter = 0;                 // the hand size or block length; 0 for the other tests
    std::vector<float> probabilities;  // in the order taken
};

// The hand size or block length of a completed run, 0 for the other tests.
int run_parameter(const TestOutcome& outcome);

// The repeated-tests figures of a group, the same whatever order its runs
// came in.
Assessment assess_group(const RunGroup& group);

class RunGroups {
  public:
    // Adds a run's probability to its group, made when it is the first.
    void add(TestId test, int64_t bits, int parameter, float probability);
    // By test, then bits, then parameter: the same whatever order the runs
    // came in.
    const std::vector<RunGroup>& all() const { return groups_; }
    // How many groups hold runs of `test`.
    int groups_of(TestId test) const;

  private:
    std::vector<RunGroup> groups_;
};

}  // namespace quarvel

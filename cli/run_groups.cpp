/*
 * Sorts completed runs into groups by test, bits and parameter, and assesses one group at a time.
 * The groups stay sorted at each insertion, which is what lets the search for a run's group be
 * binary.
 */
#include "cli/run_groups.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace quarvel {

int run_parameter(const TestOutcome& outcome) {
    if (!has_parameter(outcome.test)) return 0;
    const std::string_view name = test_info(outcome.test).parameter.report_name;
    for (const ReportValue& v : outcome.values)
        if (v.name == name) return static_cast<int>(v.value);
    return 0;
}

Assessment assess_group(const RunGroup& group) {
    // Fisher's sum in one order whatever order the runs came in.
    std::vector<float> rs = group.probabilities;
    std::sort(rs.begin(), rs.end());
    return assess(rs, FisherTail::Precise);
}

void RunGroups::add(TestId test, int64_t bits, int parameter, float probability) {
    const auto key = std::make_tuple(test, bits, parameter);
    const auto at =
        std::lower_bound(groups_.begin(), groups_.end(), key, [](const RunGroup& g, const auto& k) {
            return std::make_tuple(g.test, g.bits, g.parameter) < k;
        });
    auto group = at;
    // The end is tested first, as there is no group to compare there. Insertion invalidates at,
    // hence the separate iterator group.
    if (at == groups_.end() || std::make_tuple(at->test, at->bits, at->parameter) != key)
        group = groups_.insert(at, RunGroup{test, bits, parameter, {}});
    group->probabilities.push_back(probability);
}

// Counts groups, not runs: five runs over 1000 bits and one over 2000 give 2.
int RunGroups::groups_of(TestId test) const {
    return static_cast<int>(std::count_if(groups_.begin(), groups_.end(),
                                          [test](const RunGroup& g) { return g.test == test; }));
}

}  // namespace quarvel

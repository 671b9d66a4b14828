#include "cli/run_groups.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace quarvel {

int run_parameter(const TestOutcome& outcome) {
    const std::string_view name = outcome.test == TestId::Poker       ? "size_of_hand_tested"
                                  : outcome.test == TestId::Universal ? "block_length"
                                                                      : "";
    for (const ReportValue& v : outcome.values)
        if (!name.empty() && v.name == name) return static_cast<int>(v.value);
    return 0;
}

void RunGroups::add(TestId test, int64_t bits, int parameter, float probability) {
    const auto key = std::make_tuple(test, bits, parameter);
    const auto at =
        std::lower_bound(groups_.begin(), groups_.end(), key, [](const RunGroup& g, const auto& k) {
            return std::make_tuple(g.test, g.bits, g.parameter) < k;
        });
    auto group = at;
    if (at == groups_.end() || std::make_tuple(at->test, at->bits, at->parameter) != key)
        group = groups_.insert(at, RunGroup{test, bits, parameter, {}});
    group->probabilities.push_back(probability);
}

int RunGroups::groups_of(TestId test) const {
    return static_cast<int>(std::count_if(groups_.begin(), groups_.end(),
                                          [test](const RunGroup& g) { return g.test == test; }));
}

}  // namespace quarvel

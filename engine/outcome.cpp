/*
 * Keeps a single outcome: defaults at first, then overwritten by each record.
 */
#include "engine/outcome.h"

namespace quarvel {

namespace {
TestOutcome last;
}

const TestOutcome& last_outcome() {
    return last;
}

void record_outcome(TestOutcome outcome) {
    last = std::move(outcome);
}

}  // namespace quarvel

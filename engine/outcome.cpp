/*
 * Keeps each thread's latest recorded outcome until that thread records another.
 */
#include "engine/outcome.h"

namespace quarvel {

namespace {
thread_local TestOutcome last;
}

const TestOutcome& last_outcome() {
    return last;
}

void record_outcome(TestOutcome outcome) {
    last = std::move(outcome);
}

}  // namespace quarvel

/*
 * Routes each thread's state and result fields through one thread-local pointer, which
 * ContextScope swaps and restores.
 */
#include "state/program_state.h"

#include "state/context.h"

namespace quarvel {

namespace {
Context program_context;
// Every new thread starts at the shared program_context, whatever scope its creator is in.
thread_local Context* current = &program_context;
}  // namespace

Context& context() {
    return *current;
}

ProgramState& state() {
    return current->state;
}

ResultFields& fields() {
    return current->fields;
}

ContextScope::ContextScope(Context& context) : previous_(current) {
    current = &context;
}

ContextScope::~ContextScope() {
    current = previous_;
}

void reset_state() {
    // Closed first, because the assignment below drops the handles.
    for (std::FILE* f : {current->state.infile, current->state.outfile, current->state.resultsfile})
        if (f) std::fclose(f);
    current->state = ProgramState{};
    current->fields = ResultFields{};
}

}  // namespace quarvel

// The context the program state and the result fields are reached through.
// The program has one of its own; a test run, a job or a scene that must not
// share it sets another for its thread for as long as a ContextScope lives.
#pragma once

#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

struct Context {
    ProgramState state;
    ResultFields fields;
};

// The context this thread reaches: the program's own unless a scope set another.
Context& context();

// Makes `context` this thread's context until the scope ends, then puts the
// previous one back. Scopes nest.
class ContextScope {
  public:
    explicit ContextScope(Context& context);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

  private:
    Context* previous_;
};

}  // namespace quarvel

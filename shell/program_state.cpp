/*
 * Defines the two shared objects; reset_state() overwrites both with freshly initialised ones.
 */
#include "shell/program_state.h"

#include "engine/result_fields.h"

ProgramState state;
ResultFields fields;

void reset_state() {
    state = ProgramState{};
    fields = ResultFields{};
}

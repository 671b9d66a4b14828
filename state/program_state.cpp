/*
 * Holds the program's two shared records and restores both to their declared defaults.
 */
#include "state/program_state.h"

#include "state/result_fields.h"

namespace quarvel {

ProgramState state;
ResultFields fields;

void reset_state() {
    state = ProgramState{};
    fields = ResultFields{};
}

}  // namespace quarvel

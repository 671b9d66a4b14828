// Observing how code ends the program: the ProgramEnd it threw, if any.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "platform/program_end.h"

namespace quarvel {

template <typename Body>
std::optional<quarvel::ProgramEnd> program_end_of(Body body) {
    try {
        body();
    } catch (const quarvel::ProgramEnd& end) {
        return end;
    }
    return std::nullopt;
}

}  // namespace quarvel

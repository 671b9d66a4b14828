// The memory query: bytes the host reports as available.
#pragma once

#include <cstdint>
#include <optional>

namespace quarvel {

// Bytes available (MemAvailable of /proc/meminfo), or the override.
int64_t available_memory();

// Fixes the answer of available_memory (tests); nullopt goes back to the host.
// The environment variable QUARVEL_MEMORY (bytes) does the same for whole runs.
void set_memory_override(std::optional<int64_t> bytes);

}  // namespace quarvel

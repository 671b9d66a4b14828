/*
 * Reports available memory from the first source that has an answer: the override, the
 * environment, then the host.
 */
#include "platform/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/owned_file.h"

namespace quarvel {

namespace {
std::optional<int64_t> memory_override;

int64_t host_available() {
    const OwnedFile f(std::fopen("/proc/meminfo", "r"));
    if (!f) return 0;
    char line[256];
    int64_t kib = 0;
    while (std::fgets(line, sizeof line, f.get())) {
        // For "MemAvailable:   2048 kB" strtoll skips the blanks and stops at the unit, giving
        // 2048 and a result of 2097152. Without such a line the result is 0.
        if (std::strncmp(line, "MemAvailable:", 13) == 0) {
            kib = std::strtoll(line + 13, nullptr, 10);
            break;
        }
    }
    return kib * 1024;
}

std::optional<int64_t> environment_memory() {
    const char* text = std::getenv("QUARVEL_MEMORY");
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    // Text such as "64M" is ignored as a whole.
    if (*end != '\0' || value < 0) return std::nullopt;
    return value;
}
}  // namespace

int64_t available_memory() {
    if (memory_override) return *memory_override;
    // Read once; later changes to the variable have no effect.
    static const std::optional<int64_t> from_environment = environment_memory();
    if (from_environment) return *from_environment;
    return host_available();
}

void set_memory_override(std::optional<int64_t> bytes) {
    memory_override = bytes;
}

}  // namespace quarvel

/*
 * Supplies calendar time, which can be fixed for repeatable output, and turns it into local time
 * and text. The time of day comes straight from the host clock and ignores any fixed time.
 */
#include "platform/clock.h"

#include <sys/time.h>

#include <cstdlib>

namespace quarvel {

namespace {
std::optional<std::time_t> clock_override;

std::optional<std::time_t> environment_clock() {
    const char* text = std::getenv("QUARVEL_CLOCK");
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    // Trailing characters make the whole value ignored, so "12x" does not count as 12.
    if (*end != '\0') return std::nullopt;
    return static_cast<std::time_t>(value);
}
}  // namespace

std::time_t calendar_time() {
    if (clock_override) return *clock_override;
    // The environment is read once, at the first call that finds no override; later changes to it
    // have no effect.
    static const std::optional<std::time_t> from_environment = environment_clock();
    if (from_environment) return *from_environment;
    return std::time(nullptr);
}

void set_clock_override(std::optional<std::time_t> t) {
    clock_override = t;
}

std::tm local_time(std::time_t t) {
    std::tm result{};
    localtime_r(&t, &result);
    return result;
}

std::string time_text(const std::tm& t) {
    return format_date(t, "%a %b %e %H:%M:%S %Y");
}

std::string format_date(const std::tm& t, const char* format) {
    char buffer[128];
    std::size_t length = std::strftime(buffer, sizeof buffer, format, &t);
    // A result that does not fit in the buffer has length 0 and gives an empty string.
    return std::string(buffer, length);
}

long time_of_day_hundredths() {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    std::tm local = local_time(now.tv_sec);
    // 01:02:03.45 gives 3723 * 100 + 45 = 372345.
    return ((local.tm_hour * 60L + local.tm_min) * 60L + local.tm_sec) * 100L + now.tv_usec / 10000;
}

}  // namespace quarvel

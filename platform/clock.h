// Clock and calendar of the host.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace quarvel {

// Calendar time now, or the fixed time set by set_clock_override.
std::time_t calendar_time();

// Fixes the calendar time (tests); nullopt goes back to the host clock.
// The environment variable QUARVEL_CLOCK (seconds since the epoch) does the same
// for whole-program runs.
void set_clock_override(std::optional<std::time_t> t);

// Local broken-down time.
std::tm local_time(std::time_t t);

// The standard 24-character text form, e.g. "Wed Jun 30 21:49:08 1993".
std::string time_text(const std::tm& t);

// strftime with `format`, e.g. "%d/%m/%y".
std::string format_date(const std::tm& t, const char* format);

// Time of day in hundredths of a second since local midnight.
long time_of_day_hundredths();

}  // namespace quarvel

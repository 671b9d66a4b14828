/*
 * Checks clock and memory figures under a fixed override and with the host's own value, clearing
 * each override at the end so that later tests see the host again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/clock.h"
#include "platform/memory.h"

namespace quarvel {

TEST(Clock, TextFormsOfAFixedTime) {
    // The expected texts are in UTC; tzset makes the C library take up the new TZ before
    // local_time needs it.
    setenv("TZ", "UTC", 1);
    tzset();
    set_clock_override(std::time_t{741476948});  // 1993-06-30 21:49:08 UTC
    std::tm t = local_time(calendar_time());
    EXPECT_EQ(time_text(t), "Wed Jun 30 21:49:08 1993");
    EXPECT_EQ(format_date(t, "%d/%m/%y"), "30/06/93");
    set_clock_override(std::time_t{949363200});  // 2000-02-01: day right-aligned, zero-padded date
    t = local_time(calendar_time());
    EXPECT_EQ(time_text(t), "Tue Feb  1 00:00:00 2000");
    EXPECT_EQ(time_text(t).size(), 24u);
    EXPECT_EQ(format_date(t, "%d/%m/%y"), "01/02/00");
    set_clock_override(std::nullopt);
    EXPECT_GT(calendar_time(), 949363200);
}

TEST(Clock, TimeOfDayInHundredths) {
    long h = time_of_day_hundredths();
    EXPECT_GE(h, 0);
    // The day ends before 8,640,000 hundredths, so midnight counts as 0.
    EXPECT_LT(h, 24L * 3600 * 100);
}

TEST(Memory, HostFigureAndOverride) {
    EXPECT_GT(available_memory(), 0);
    set_memory_override(123456);
    EXPECT_EQ(available_memory(), 123456);
    set_memory_override(std::nullopt);
    EXPECT_NE(available_memory(), 123456);
}

}  // namespace quarvel

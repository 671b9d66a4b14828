/*
 * Checks that format gives printf's padding and rounding, and returns long results whole.
 */
#include "platform/text_format.h"

#include <gtest/gtest.h>

#include <string>

namespace quarvel {

TEST(Format, PrintsWhatPrintfPrints) {
    EXPECT_EQ(format("%-6s|%5.2f|%ld", "ab", 3.14159, -12L), "ab    | 3.14|-12");
    EXPECT_EQ(format("%s", ""), "");
}

TEST(Format, NeverCutsALongText) {
    const std::string long_name(1000, 'x');
    const std::string text = format("Datafile tested: %s.", long_name.c_str());
    // The fixed text adds 18: 17 characters up to the name, then the full stop.
    EXPECT_EQ(text.size(), 1000u + 18);
    EXPECT_EQ(text, "Datafile tested: " + long_name + ".");
}

}  // namespace quarvel

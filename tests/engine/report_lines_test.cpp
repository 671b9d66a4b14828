// The data file's line of a report: the name whole, however long, and its
// control characters escaped so that it stays one line.
#include <gtest/gtest.h>

#include "engine/report.h"

namespace quarvel {

namespace {

TEST(ReportLines, DataFileNameIsWholeAndOnOneLine) {
    const std::string long_name = std::string(300, 'd') + "/" + std::string(200, 'f') + ".bin";
    const struct {
        std::string name, shown;
    } cases[] = {
        {long_name, long_name},
        {"a\nb.bin", "a\\nb.bin"},
        {"tab\there\r.bin", "tab\\there\\r.bin"},
        {std::string("bell\a\x1b[2J\x7f", 10), "bell\\x07\\x1B[2J\\x7F"},
        {"caf\xc3\xa9.bin", "caf\xc3\xa9.bin"},  // UTF-8 is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Report report;
        report.datafile(c.name.c_str(), "\nNumber of bits tested: %10ld", 8000);
        EXPECT_EQ(report.str(),
                  "\n\nDatafile tested: " + c.shown + "\nNumber of bits tested:       8000");
    }
}

}  // namespace

}  // namespace quarvel

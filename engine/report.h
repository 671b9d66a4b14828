// A test's report: the frame every report shares and the test's own lines,
// made once as text for the report file and as values for the outcome.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/outcome.h"

namespace quarvel {

// Reads the clock: writes the date into timedate ("%d/%m/%y") and returns
// the 24-character time text for the report's title line.
std::string take_time_stamp();

// `name` with its control characters escaped (\n, \t, \r, \xHH), so that
// a file name can never break a report line, a table row or a message.
std::string printable_name(std::string_view name);

class Report {
  public:
    // The title line: `leading_newlines` line breaks, the title padded to 56
    // characters, the time text; then the underline of `underline` box-drawing
    // characters (U+2500, in UTF-8).
    void title(std::string_view title, const std::string& timestring, int underline,
               int leading_newlines = 1);
    // A heading and its underline inside the report.
    void heading(std::string_view text, int underline);
    // "\n\nDatafile tested: %s" and the bits line, e.g. "\nNumber of bits tested: %10ld".
    void datafile(const char* Infilename, const char* bits_format, long bits);

    // A report line with one number, printed with `format` and kept as a value.
    void count(const char* format, const std::string& name, long value);
    void integer(const char* format, const std::string& name, int value);
    void real(const char* format, const std::string& name, double value);
    void text(std::string_view text);

    // The closing line: "\n\n\n", 80 asterisks, "\n\n".
    void close();

    const std::string& str() const { return text_; }
    const std::vector<ReportValue>& values() const { return values_; }

  private:
    void add_value(const std::string& name, double value, bool integer);
    std::string text_;
    std::vector<ReportValue> values_;
};

// Appends the whole block to `out` in one write under an exclusive lock on the
// file (flock), so that writers sharing the file never cut or split each
// other's blocks; on a write error the file is cut back to its length before
// the block and false is returned.
bool append_report(std::FILE* out, const std::string& block);

}  // namespace quarvel

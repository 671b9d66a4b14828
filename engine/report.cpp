/*
 * Builds a report in memory and appends it to the report file as one block. The number methods
 * extend the text and the value list in the same call, so both keep report order and hold the same
 * numbers. Text added by the other methods has no entry among the values.
 */
#include "engine/report.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

#include "platform/clock.h"
#include "platform/files.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {
constexpr std::string_view kLine = "\xE2\x94\x80";  // U+2500, box drawings light horizontal

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf returns the length the full text would have, so it is limited to the 255 characters
// that fit; a negative result, an error, gives an empty string.
std::string formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char buffer[256];
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return std::string(buffer, length < 0 ? 0 : std::min<std::size_t>(length, sizeof buffer - 1));
}
}  // namespace

// The date field and the returned time text come from one clock reading, so they cannot fall on
// different sides of midnight.
std::string take_time_stamp() {
    std::tm now = local_time(calendar_time());
    std::string date = format_date(now, "%d/%m/%y");
    std::snprintf(fields.timedate, sizeof fields.timedate, "%s", date.c_str());
    return time_text(now);
}

void Report::title(std::string_view title, const std::string& timestring, int underline,
                   int leading_newlines) {
    text_.append(static_cast<std::size_t>(leading_newlines), '\n');
    text_ += title;
    // "POKER TEST" has 10 characters and gets 46 spaces. The test also keeps the unsigned
    // subtraction from wrapping for a title longer than 56.
    if (title.size() < 56) text_.append(56 - title.size(), ' ');
    text_ += timestring;
    text_ += '\n';
    for (int i = 0; i < underline; ++i) text_ += kLine;
}

void Report::heading(std::string_view text, int underline) {
    text_ += text;
    text_ += '\n';
    for (int i = 0; i < underline; ++i) text_ += kLine;
}

void Report::datafile(const char* Infilename, const char* bits_format, long bits) {
    text_ += formatted("\n\nDatafile tested: %s", Infilename ? Infilename : "");
    text_ += formatted(bits_format, bits);
}

void Report::add_value(const std::string& name, double value, bool integer) {
    values_.push_back(ReportValue{name, value, integer});
}

void Report::count(const char* format, const std::string& name, long value) {
    text_ += formatted(format, value);
    add_value(name, static_cast<double>(value), true);
}

void Report::integer(const char* format, const std::string& name, int value) {
    text_ += formatted(format, value);
    add_value(name, value, true);
}

void Report::real(const char* format, const std::string& name, double value) {
    text_ += formatted(format, value);
    add_value(name, value, false);
}

void Report::text(std::string_view text) {
    text_ += text;
}

void Report::close() {
    text_ += "\n\n\n";
    text_.append(80, '*');
    text_ += "\n\n";
}

bool append_report(std::FILE* out, const std::string& block) {
    // Text buffered earlier goes out first, so that the length taken below includes it and a
    // roll-back does not remove it.
    std::fflush(out);
    // Other writers appending to the same file wait, so a roll-back never cuts
    // their blocks.
    const int fd = fileno(out);
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Measured only after the wait for the lock, since another writer may have lengthened the file
    // meanwhile.
    int64_t before = file_length(out);
    bool written = std::fwrite(block.data(), 1, block.size(), out) == block.size();
    // The flush stands first in the condition so that it runs even after a short write; a disk
    // error may show only here.
    written = std::fflush(out) == 0 && written;
    if (!written && before >= 0) {
        std::clearerr(out);
        if (::ftruncate(fd, before) != 0) written = false;
    }
    ::flock(fd, LOCK_UN);
    return written;
}

}  // namespace quarvel

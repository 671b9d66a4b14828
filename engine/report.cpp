/*
 * Builds a test's report block in memory and appends finished blocks to a file. The numeric line
 * methods format a number into the text and store the same number by name, so the two cannot
 * differ. A block starts with the title, which takes the time from take_time_stamp, and ends with
 * close. append_report then writes it whole or tries to cut the file back.
 */
#include "engine/report.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text_format.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {
// Three bytes in UTF-8, so underlines are built by repeated appending and their lengths count
// characters.
constexpr std::string_view kLine = "\xE2\x94\x80";  // U+2500, box drawings light horizontal

}  // namespace

// Stores the date in timedate and returns the time, both from one clock reading, so they cannot
// fall on different sides of midnight.
std::string take_time_stamp() {
    std::tm now = local_time(calendar_time());
    std::string date = format_date(now, "%d/%m/%y");
    std::snprintf(fields().timedate, sizeof fields().timedate, "%s", date.c_str());
    return time_text(now);
}

void Report::title(std::string_view title, const std::string& timestring, int underline,
                   int leading_newlines) {
    text_.append(static_cast<std::size_t>(leading_newlines), '\n');
    text_ += title;
    // The time starts at column 56: "POKER TEST" gets 46 spaces. A title of 56 or more gets none.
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

std::string printable_name(std::string_view name) {
    std::string text;
    for (const char c : name) {
        // Unsigned, so bytes from 128 up, as in UTF-8 names, pass unchanged instead of comparing
        // as negative.
        const auto u = static_cast<unsigned char>(c);
        if (u >= ' ' && u != 127) {
            text += c;
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\t') {
            text += "\\t";
        } else if (c == '\r') {
            text += "\\r";
        } else {
            text += format("\\x%02X", u);
        }
    }
    return text;
}

void Report::datafile(const char* Infilename, const char* bits_format, long bits) {
    text_ += "\n\nDatafile tested: " + printable_name(Infilename ? Infilename : "");
    text_ += format(bits_format, bits);
}

void Report::add_value(const std::string& name, double value, bool integer) {
    values_.push_back(ReportValue{name, value, integer});
}

void Report::count(const char* format, const std::string& name, long value) {
    text_ += quarvel::format(format, value);
    add_value(name, static_cast<double>(value), true);
}

void Report::integer(const char* format, const std::string& name, int value) {
    text_ += quarvel::format(format, value);
    add_value(name, value, true);
}

void Report::real(const char* format, const std::string& name, double value) {
    text_ += quarvel::format(format, value);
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
    // Text already buffered goes out first, so it is not part of what a roll-back removes.
    std::fflush(out);
    // Other writers appending to the same file wait, so a roll-back never cuts
    // their blocks.
    const int fd = fileno(out);
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Measured under the lock, since another writer may have lengthened the file during the wait.
    int64_t before = file_length(out);
    bool written = std::fwrite(block.data(), 1, block.size(), out) == block.size();
    // The flush is the left operand so that it runs even after a short fwrite.
    written = std::fflush(out) == 0 && written;
    if (!written && before >= 0) {
        // The write's reason stands: a device that cannot be cut says nothing more.
        const int reason = errno;
        std::clearerr(out);
        [[maybe_unused]] const int cut = ::ftruncate(fd, before);
        errno = reason;
    }
    ::flock(fd, LOCK_UN);
    return written;
}

}  // namespace quarvel

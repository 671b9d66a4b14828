/*
 * Turns results into the lines of a result file and such lines back into records. Writing takes
 * its values from the program state and result fields, while reading splits a line at blanks and
 * accepts it only when each number parses whole and lies in its range. Since blanks are the only
 * separators, a file name has to pass name_breaks_record before it is written, or its record would
 * read back with shifted fields. same_result then compares a record read back with the current
 * result.
 */
#include "archive/records.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/text_format.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {

// How much of the heading line of the message file a heading copies.
constexpr std::size_t kHeadingPrefix = 17;
// The bounds lie one step of the seventh decimal, the last that format_record prints, outside 0 to
// 1, so a value rounded just past either end still reads back.
constexpr double kLowestProbability = -0.0000001;
constexpr double kHighestProbability = 1.0000001;

// The words are views into the line and are valid only as long as its text is.
std::vector<std::string_view> blank_separated(std::string_view line) {
    std::vector<std::string_view> words;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !blank(line[i])) ++i;
        // Blanks at the end of the line leave start at its size; without this test they would add
        // an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A whole word as a number of the type's range.
template <typename T>
std::optional<T> whole_number(std::string_view word) {
    // The copy supplies the terminating NUL that strtoll needs and a view lacks.
    const std::string text(word);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return std::nullopt;
    // Checked before the cast: 40000 parses, but as an int16_t it gives nullopt instead of a
    // wrapped value.
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(value);
}

std::optional<double> real_number(std::string_view word) {
    const std::string text(word);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan" and turns overflow into infinity; isfinite refuses all
    // three.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

bool has_size_field(TestId test) {
    return has_parameter(test);
}

std::string format_heading(const char* heading_text, std::string_view cipher_name) {
    std::string heading(heading_text, std::min(std::strlen(heading_text), kHeadingPrefix));
    heading += ' ';
    heading += cipher_name;
    heading += '\n';
    return heading;
}

// A null name counts as empty and gives false. The cast keeps bytes above 127 from comparing as
// negative, and so as control characters, where char is signed.
bool name_breaks_record(const char* name) {
    for (const char* c = name ? name : ""; *c; ++c)
        if (static_cast<unsigned char>(*c) <= ' ' || *c == 127) return true;
    return false;
}

std::string format_record(TestId test) {
    const char* file = state().inputfilename ? state().inputfilename : "";
    const std::string third = test == TestId::SequenceComplexity
                                  ? std::to_string(fields().cx_count)
                                  : format("%9.7f", static_cast<double>(fields().ta_pr));
    // For Poker with 1000 bits, probability 0.5 and hand size 5, the name is followed by 1000,
    // 0.5000000, the date and 5.
    std::string record =
        std::string(file) + " " + std::to_string(state().n) + " " + third + " " + fields().timedate;
    if (test == TestId::Poker) record += " " + std::to_string(state().m);
    if (test == TestId::Universal) record += " " + std::to_string(state().blocksize);
    record += '\n';
    return record;
}

std::optional<ArchiveRecord> read_record(std::string_view line, TestId test) {
    // A NUL byte marks a damaged line: no name or number holds one.
    if (line.find('\0') != std::string_view::npos) return std::nullopt;
    const std::vector<std::string_view> words = blank_separated(line);
    // The count does not depend on the test; retrieved_record refuses a Poker or Universal record
    // without its size.
    if (words.size() != 4 && words.size() != 5) return std::nullopt;
    if (words[0].size() > kRecordFileNameLength) return std::nullopt;
    ArchiveRecord record;
    record.file = words[0];
    const std::optional<int32_t> bits = whole_number<int32_t>(words[1]);
    if (!bits || *bits <= 0) return std::nullopt;
    record.bits = *bits;
    if (test == TestId::SequenceComplexity) {
        const std::optional<int32_t> complexity = whole_number<int32_t>(words[2]);
        if (!complexity || *complexity < 0) return std::nullopt;
        record.complexity = *complexity;
    } else {
        const std::optional<double> probability = real_number(words[2]);
        if (!probability || *probability < kLowestProbability || *probability > kHighestProbability)
            return std::nullopt;
        record.probability = *probability;
    }
    record.date = words[3];
    if (words.size() == 5) {
        record.size = whole_number<int16_t>(words[4]);
        if (!record.size) return std::nullopt;
    }
    return record;
}

// The date and the probability or complexity are not compared, so a later run on the same file and
// bits matches too.
bool same_result(const ArchiveRecord& record, TestId test) {
    if (record.file != (state().inputfilename ? state().inputfilename : "") ||
        record.bits != state().n)
        return false;
    // A record without a size equals no number, so it does not match.
    if (test == TestId::Poker) return record.size == state().m;
    if (test == TestId::Universal) return record.size == state().blocksize;
    return true;
}

}  // namespace quarvel

/*
 * Formats test outcomes and group assessments either as fixed-width table lines or as single-line
 * JSON objects, and writes them to a stdio stream. The functions build a complete string first and
 * pass it to print_line, which adds the line end, flushes and reports whether the stream is still
 * good. The JSON builders are separate from their printers, so the text can also be had without
 * writing it.
 */
#include "cli/batch_output.h"

#include <cstdarg>
#include <nlohmann/json.hpp>

namespace quarvel {

namespace {

// Table rows with a probability strictly below this get a "*"; 0.01 itself is not marked. It does
// not affect the exit status.
constexpr double kMarkLevel = 0.01;

// Six significant digits keep the text short, with an exponent when needed, so 32 characters are
// enough for any double.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// printf into a string of any length.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats twice: the first pass writes nothing and only measures, the second fills a string of
// that size. The first pass uses up its argument list, so it gets the copy. A formatting error
// gives a negative length and an empty string.
std::string format(const char* fmt, ...) {
    va_list args, copy;
    va_start(args, fmt);
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The size counts the terminator, which lands on the string's own closing null.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    va_end(args);
    return text;
}

// The results of fputs and fputc can be ignored because a failure sets the stream's error flag,
// which ferror then sees. The flag stays set, so later lines on that stream fail too unless it is
// cleared. Flushing each line brings write errors out at the line concerned.
bool print_line(std::FILE* out, const std::string& line) {
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
    return std::fflush(out) == 0 && !std::ferror(out);
}

// Indent -1 keeps the object on one line. The replace handler matters because the default one
// throws on text that is not UTF-8, and file names may be such text.
std::string dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

bool print_table_header(std::FILE* out, int file_width) {
    // The widths must match those in print_table_row, or the headings drift from their columns.
    std::string line = format("%-*s %-12s %11s  %-38s %12s", file_width, "file", "test", "bits",
                              "statistic", "probability");
    return print_line(out, line);
}

bool print_table_row(std::FILE* out, int file_width, const TestOutcome& o) {
    const TestInfo& info = test_info(o.test);
    std::string statistic = o.statistic_name + " = " + number(o.statistic);
    std::string probability;
    bool marked = false;
    // A probability takes precedence over a threshold, and only a probability can be marked. With
    // neither, the column stays blank.
    if (o.probability) {
        probability = number(*o.probability);
        marked = *o.probability < kMarkLevel;
    } else if (o.threshold) {
        probability = "threshold " + number(*o.threshold);
    }
    std::string line =
        format("%-*s %-12s %11ld  %-38s %12s%s", file_width, o.datafile.c_str(), info.command_name,
               o.bits_tested, statistic.c_str(), probability.c_str(), marked ? "  *" : "");
    return print_line(out, line);
}

std::string json_run(const TestOutcome& o) {
    nlohmann::ordered_json j;
    j["file"] = o.datafile;
    j["test"] = test_info(o.test).command_name;
    j["bits_tested"] = o.bits_tested;
    for (const ReportValue& v : o.values) {
        // The cast makes the library write 8 and not 8.0 for values that are whole by nature.
        if (v.integer)
            j[v.name] = static_cast<long long>(v.value);
        else
            j[v.name] = v.value;
    }
    j["statistic"] = {{"name", o.statistic_name}, {"value", o.statistic}};
    // Absent figures leave their key out, so a reader must test for the key and not for a null.
    if (o.probability) j["probability"] = *o.probability;
    if (o.threshold) j["threshold"] = *o.threshold;
    return dump(j);
}

bool print_json_run(std::FILE* out, const TestOutcome& o) {
    return print_line(out, json_run(o));
}

bool print_assessment_heading(std::FILE* out) {
    return print_line(out, "\nRepeated-tests assessment");
}

bool print_assessment_table(std::FILE* out, const RunGroup& group, const Assessment& a,
                            bool labelled) {
    // The bits and parameter are added only when labelled, which tells apart several groups of one
    // test.
    std::string label = test_info(group.test).command_name;
    if (labelled) {
        label += ", " + std::to_string(group.bits) + " bits";
        if (group.test == TestId::Poker) label += ", hand size " + std::to_string(group.parameter);
        if (group.test == TestId::Universal)
            label += ", block length " + std::to_string(group.parameter);
    }
    std::string line = format(
        "%s: N = %d; below 0.05: %d (%.3g), below 0.01: %d (%.3g), below 0.001: %d "
        "(%.3g); Fisher L = %.6g, %d degrees of freedom, probability %.3g",
        label.c_str(), a.N, a.count05, a.prop05, a.count01, a.prop01, a.count001, a.prop001, a.L,
        a.degrees_of_freedom, a.chiprob);
    return print_line(out, line);
}

std::string json_assessment(const RunGroup& group, const Assessment& a) {
    nlohmann::ordered_json j;
    j["assessment"] = test_info(group.test).command_name;
    j["bits_tested"] = group.bits;
    // The key is the parameter's report name and so differs by test; tests without a parameter
    // have no such key.
    if (has_parameter(group.test)) j[test_info(group.test).parameter.report_name] = group.parameter;
    j["N"] = a.N;
    j["count05"] = a.count05;
    j["count01"] = a.count01;
    j["count001"] = a.count001;
    j["prop05"] = a.prop05;
    j["prop01"] = a.prop01;
    j["prop001"] = a.prop001;
    j["fisher_L"] = a.L;
    j["degrees_of_freedom"] = a.degrees_of_freedom;
    j["probability"] = a.chiprob;
    return dump(j);
}

bool print_assessment_json(std::FILE* out, const RunGroup& group, const Assessment& a) {
    return print_line(out, json_assessment(group, a));
}

}  // namespace quarvel

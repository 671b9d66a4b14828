/*
 * Turns lines of JSON, one run to a line, back into the per-test probabilities and calibration
 * notes that an assessment works on. The reader goes through the files in order and gives each
 * line that is not blank to a parser that checks its fields. The first run of a test fixes the
 * size and parameters for the later ones, and that record is shared by all the files, so runs in
 * different files are held to the same shape. The first error ends the reading; what earlier lines
 * added stays in the caller's containers.
 */
#include "cli/assess_from.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "batch/calibration_notes.h"

namespace quarvel {

namespace {

using nlohmann::json;

// What must agree between runs of one test.
struct RunShape {
    std::string first;  // where it was first seen
    long long bits = 0;
    json parameters;
};

// The parameters a test's runs must share besides their bits.
json parameters_of(TestId test, const json& run) {
    // An empty object means the test has no such parameters and is valid. Null is kept for a
    // Universal run without its block length, which the caller refuses.
    json p = json::object();
    for (const char* name : {"size_of_hand_tested", "block_length"})
        if (run.contains(name)) p[name] = run[name];
    if (test == TestId::Universal && !run.contains("block_length")) p = nullptr;
    return p;
}

// The error of one line, or an empty string; `probability` is set for a run
// that has one.
std::string read_run(const std::string& text, const std::string& where,
                     std::array<std::optional<RunShape>, kTestCount>& shapes,
                     std::optional<double>& probability, TestId& test, const char*& note) {
    json run = json::parse(text, nullptr, false);
    if (run.is_discarded()) return "not a JSON line";
    // An assessment line leaves the caller's defaults as they were: no probability, no note.
    if (run.is_object() && run.contains("assessment")) return {};
    const char* foreign = "not a run written by quarvel-batch --json";
    if (!run.is_object() || !run.contains("file") || !run["file"].is_string() ||
        !run.contains("test") || !run["test"].is_string() || !run.contains("bits_tested") ||
        !run["bits_tested"].is_number_integer() || !run.contains("statistic") ||
        !run["statistic"].is_object())
        return foreign;
    const TestInfo* info = find_test(run["test"].get<std::string>());
    if (!info) return foreign;
    test = info->id;
    if (run.contains("probability")) {
        if (!run["probability"].is_number()) return foreign;
        double p = run["probability"].get<double>();
        if (!(p >= 0 && p <= 1)) return "probability " + run["probability"].dump() + " is not one";
        // A SequenceComplexity run may come without a probability. It still fixes or must match
        // the test's shape, but adds nothing to the probabilities.
        probability = p;
    } else if (info->id != TestId::SequenceComplexity) {
        return foreign;
    }
    json parameters = parameters_of(info->id, run);
    if (parameters.is_null()) return foreign;
    const long long bits = run["bits_tested"].get<long long>();
    std::optional<RunShape>& shape = shapes[static_cast<int>(info->id)];
    // The note is looked up once, for the first run of a test; the later ones have the same size
    // and parameters, so it holds for them too.
    if (!shape) {
        shape = RunShape{where, bits, parameters};
        int parameter = 0;
        // calibration_note takes one number: {"block_length": 7} gives 7, and a test without
        // parameters gives 0.
        for (const auto& [name, value] : parameters.items())
            if (value.is_number_integer()) parameter = value.get<int>();
        note = calibration_note(info->id, parameter, bits);
    } else if (shape->bits != bits || shape->parameters != parameters) {
        return std::string("this ") + info->command_name + " run tested " + std::to_string(bits) +
               " bits" + (parameters.empty() ? "" : " with " + parameters.dump()) +
               ", the one at " + shape->first + " " + std::to_string(shape->bits) + " bits" +
               (shape->parameters.empty() ? "" : " with " + shape->parameters.dump()) +
               ": runs of different sizes or parameters are not assessed together";
    }
    return {};
}

}  // namespace

std::string read_json_runs(const std::vector<std::string>& files, Probabilities& probabilities,
                           CalibrationNotes& notes) {
    std::array<std::optional<RunShape>, kTestCount> shapes;
    int runs = 0;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return "--assess-from " + file + ": " + std::strerror(errno);
        std::string text;
        for (long line = 1; std::getline(in, text); ++line) {
            // A blank line is skipped but still counted, so the line numbers in errors match the
            // file.
            if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
            const std::string where = file + " line " + std::to_string(line);
            std::optional<double> probability;
            TestId test = TestId::Frequency;
            const char* note = nullptr;
            std::string error = read_run(text, where, shapes, probability, test, note);
            if (!error.empty()) return "--assess-from " + where + ": " + error;
            if (probability)
                probabilities[static_cast<int>(test)].push_back(static_cast<float>(*probability));
            if (note) notes[static_cast<int>(test)] = note;
            // An assessment line counts under the default test if that test already has a shape.
            // This does no harm, as the total is just compared with 0 and a shape means that a run
            // was read.
            runs += shapes[static_cast<int>(test)].has_value();
        }
        // getline stops in the same way at the end of the file and at a read error; bad() tells
        // them apart, so a file read halfway is not taken as complete.
        if (in.bad()) return "--assess-from " + file + ": " + std::strerror(errno);
    }
    if (runs == 0) return "--assess-from: no runs in the files given";
    return {};
}

}  // namespace quarvel

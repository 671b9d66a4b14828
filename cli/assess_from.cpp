/*
 * Reads result lines back from JSON files and sorts their probabilities by test, bit count and
 * parameter. read_json_runs hands each line that is not blank to read_run, which checks the fields
 * before it adds to a group. Errors travel as strings, empty for success, and the first one ends
 * the reading; what was added before it stays in the groups.
 */
#include "cli/assess_from.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace quarvel {

namespace {

using nlohmann::json;

// The hand size or block length of a run (0 for the other tests), or -1 when
// a Universal run lacks its block length.
int parameter_of(TestId test, const json& run) {
    const char* name = test == TestId::Poker       ? "size_of_hand_tested"
                       : test == TestId::Universal ? "block_length"
                                                   : nullptr;
    if (!name) return 0;
    // Without an integer in the field, Poker falls back to 0, while Universal gives -1, which
    // read_run refuses.
    if (!run.contains(name) || !run[name].is_number_integer())
        return test == TestId::Universal ? -1 : 0;
    return run[name].get<int>();
}

// The error of one line, or an empty string; a run with a probability is
// added to its group. `runs` counts the runs read.
std::string read_run(const std::string& text, RunGroups& groups, int& runs) {
    json run = json::parse(text, nullptr, false);
    // The false turns exceptions off, so malformed text comes back as a discarded value.
    if (run.is_discarded()) return "not a JSON line";
    // Returns before runs is raised, so files with nothing but assessment lines end in the "no
    // runs" error.
    if (run.is_object() && run.contains("assessment")) return {};
    const char* foreign = "not a run written by quarvel-batch --json";
    if (!run.is_object() || !run.contains("file") || !run["file"].is_string() ||
        !run.contains("test") || !run["test"].is_string() || !run.contains("bits_tested") ||
        !run["bits_tested"].is_number_integer() || !run.contains("statistic") ||
        !run["statistic"].is_object())
        return foreign;
    const TestInfo* info = find_test(run["test"].get<std::string>());
    if (!info) return foreign;
    // A run's bits are a 32-bit count above 0.
    const json& bits = run["bits_tested"];
    // A negative number is not stored as unsigned and fails here; 2147483647 is the largest count
    // accepted.
    if (!bits.is_number_unsigned() || bits.get<uint64_t>() == 0 ||
        bits.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return "bits_tested " + bits.dump() + " is not a count of bits";
    // Only a sequence complexity run may lack a probability: it is counted in runs but joins no
    // group.
    std::optional<double> probability;
    if (run.contains("probability")) {
        if (!run["probability"].is_number()) return foreign;
        double p = run["probability"].get<double>();
        if (!(p >= 0 && p <= 1)) return "probability " + run["probability"].dump() + " is not one";
        probability = p;
    } else if (info->id != TestId::SequenceComplexity) {
        return foreign;
    }
    const int parameter = parameter_of(info->id, run);
    if (parameter < 0) return foreign;
    ++runs;
    if (probability)
        groups.add(info->id, bits.get<int64_t>(), parameter, static_cast<float>(*probability));
    return {};
}

}  // namespace

std::string read_json_runs(const std::vector<std::string>& files, RunGroups& groups) {
    int runs = 0;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return "--assess-from " + file + ": " + std::strerror(errno);
        std::string text;
        for (long line = 1; std::getline(in, text); ++line) {
            // Blank lines are skipped but still numbered, so the line named in an error matches
            // the file.
            if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
            std::string error = read_run(text, groups, runs);
            if (!error.empty())
                return "--assess-from " + file + " line " + std::to_string(line) + ": " + error;
        }
        // getline stops on a read error as well as at the end; bad() tells the two apart.
        if (in.bad()) return "--assess-from " + file + ": " + std::strerror(errno);
    }
    if (runs == 0) return "--assess-from: no runs in the files given";
    return {};
}

}  // namespace quarvel

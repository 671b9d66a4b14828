#include "cli/batch_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace {

std::vector<std::string> split_list(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        names.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

std::string test_names() {
    std::string names;
    for (int i = 0; i < kTestCount; ++i) {
        if (i) names += ",";
        names += test_info(static_cast<TestId>(i)).command_name;
    }
    return names;
}

}  // namespace

std::optional<int> parse_batch_options(int argc, char** argv, BatchOptions& options) {
    CLI::App app{
        "Runs Quarvel's randomness tests on data files, as the fast track runs them, and appends "
        "their reports to the report file."};
    app.name("quarvel-batch");
    std::string tests;
    long bits = 0;
    int block = 0;
    app.add_option(
        "--tests", tests,
        "Comma-separated tests out of " + test_names() + " (default: every test the file allows)");
    auto* bits_option = app.add_option(
        "--bits", bits,
        "Bits per test, rounded down to whole bytes (default: the whole file; Linear "
        "Complexity takes the longest, minutes at 10^8 bits)");
    app.add_option("--hand", options.hand, "Poker hand size in bits, 2-8")->capture_default_str();
    auto* block_option = app.add_option(
        "--block", block, "Universal block length, 3-10 (default: the largest the file allows)");
    auto* report_option =
        app.add_option("--report", options.report, "Report file, appended")->capture_default_str();
    bool no_report_flag = false;
    auto* no_report = app.add_flag("--no-report", no_report_flag, "Write no report");
    no_report->excludes(report_option);
    app.add_flag("--json", options.json, "Print one JSON object per run instead of a table");
    app.add_flag("--assess", options.assess,
                 "With several files, judge each test's probabilities as repeated tests");
    app.add_option("FILE", options.files, "Data files to test")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "quarvel-batch: %s\n", e.what());
        return 2;
    }
    auto fail = [](const std::string& message) {
        std::fprintf(stderr, "quarvel-batch: %s\n", message.c_str());
        return 2;
    };
    options.write_report = !no_report_flag;
    if (!tests.empty()) {
        for (const std::string& name : split_list(tests)) {
            const TestInfo* info = find_test(name);
            if (!info)
                return fail("--tests: unknown test '" + name + "' (known: " + test_names() + ")");
            options.tests.push_back(info->id);
        }
    }
    if (bits_option->count()) {
        if (bits < 8)
            return fail("--bits: " + std::to_string(bits) + " is below one byte (8 bits)");
        options.bits = bits / 8 * 8;
    }
    if (options.hand < 2 || options.hand > 8)
        return fail("--hand: " + std::to_string(options.hand) + " is outside 2-8");
    if (block_option->count()) {
        if (block < 3 || block > 10)
            return fail("--block: " + std::to_string(block) + " is outside 3-10");
        options.block = block;
    }
    return std::nullopt;
}

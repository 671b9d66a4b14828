/*
 * Turns the command line into a BatchOptions with the CLI11 library, then applies the checks and
 * conversions that the library is not asked to do. misread_option looks over the raw arguments
 * first, the parser then fills the options and a few local strings, and the strings are converted
 * last, so a bad number gets a message worded here. Refusals go through fail, whose status 2
 * becomes the return value. The options may be partly filled when a status is returned, so a
 * caller should use them only after nullopt.
 */
#include "cli/batch_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "build_version.h"
#include "engine/run_parameters.h"

namespace quarvel {

namespace {

// The most bits one run can count (32-bit signed, whole bytes).
constexpr long kMostBits = kLargestFile * 8;

// Splits at each comma and keeps empty pieces: "a,,b" gives "a", "" and "b", and an empty list
// gives one empty name. The loop runs while start <= size so that a trailing comma still yields
// its empty last piece; the final step sets start to size + 1, which ends it.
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

// Builds the names from the test table in TestId order, so the help text and the unknown-test
// message follow the table. The cast relies on the ids running from 0 to kTestCount - 1.
std::string test_names() {
    std::string names;
    for (int i = 0; i < kTestCount; ++i) {
        if (i) names += ",";
        names += test_info(static_cast<TestId>(i)).command_name;
    }
    return names;
}

// A decimal whole number; LLONG_MAX when it is too large for one.
std::optional<long long> whole_number(const std::string& text) {
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like an overflow.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test: strtoll would stop at once on the terminator and give 0, as
    // if a number had been read. Trailing characters, as in "10k", leave end short of the
    // terminator and are refused.
    if (text.empty() || *end != '\0') return std::nullopt;
    // The clamped value lies above the limits of both --segment and --bits, so an overflowing
    // number is refused by their range checks.
    return errno == ERANGE ? LLONG_MAX : value;
}

// Prints the message and returns the exit status for errors, so that a caller can write "return
// fail(...)" and do both at once.
int fail(const std::string& message) {
    std::fprintf(stderr, "quarvel-batch: %s\n", message.c_str());
    return 2;
}

// The error of an argument before "--" that the parser would take for a
// missing FILE or pass the next argument to: one that looks like an option
// but is none of `app`'s, or "--option=" with nothing after the "=".
std::optional<std::string> misread_option(const CLI::App& app, int argc, char** argv) {
    // Walks the arguments by index because an option's separate value has to be stepped over.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") return std::nullopt;
        // A lone "-" is shorter than two characters and passes here, since it names standard input
        // as a FILE.
        if (arg.size() < 2 || arg[0] != '-') continue;
        std::string name = arg.substr(0, arg.find('='));
        const CLI::Option* option = nullptr;
        // check_name compares the part before any "=", so "--bits=800" is looked up as "--bits".
        for (const CLI::Option* o : app.get_options())
            if (o->check_name(name)) option = o;
        if (!option) return arg + ": unknown option (a FILE whose name begins with - follows --)";
        // True only when the "=" is the last character: for "--bits=" the name has 6 characters
        // and the argument 7.
        if (name.size() + 1 == arg.size()) return name + ": no value after the '='";
        // The option's value, which may itself begin with '-'.
        if (option->get_type_size() != 0 && name == arg) ++i;
    }
    return std::nullopt;
}

}  // namespace

// Registers the options, parses, then validates in a fixed order and stops at the first error.
// Options whose absence means something other than a default value are read into locals and copied
// only when their count() is not zero, which leaves the optional fields of BatchOptions empty
// otherwise.
std::optional<int> parse_batch_options(int argc, char** argv, BatchOptions& options) {
    CLI::App app{
        "Runs Quarvel's randomness tests on data files, as the fast track runs them, and appends "
        "their reports to the report file."};
    app.name("quarvel-batch");
    app.set_version_flag("--version", "quarvel-batch " QUARVEL_VERSION_TEXT, "Show the version");
    std::string tests, bits;
    int block = 0;
    auto* tests_option = app.add_option("--tests", tests,
                                        "Comma-separated tests out of " + test_names() +
                                            " (default: every test the file allows)")
                             ->type_name("LIST");
    auto* bits_option = app.add_option("--bits", bits,
                                       "Bits per test, rounded down to whole bytes (default: the "
                                       "whole file; Linear Complexity takes the "
                                       "longest, minutes at 10^8 bits)")
                            ->type_name("N");
    // The limits for --hand come from the test table and serve both the help text and the range
    // check below.
    const TestParameter& hand = test_info(TestId::Poker).parameter;
    const std::string hands = std::to_string(hand.smallest) + "-" + std::to_string(hand.largest);
    const std::string blocks =
        std::to_string(kSmallestBlock) + "-" + std::to_string(kLargestKnownBlock);
    app.add_option("--hand", options.hand, "Poker hand size in bits, " + hands)
        ->capture_default_str();
    auto* block_option =
        app.add_option("--block", block,
                       "Universal block length, " + blocks + " where the file is long enough " +
                           "(default: the largest the file allows up to " +
                           std::to_string(kLargestOfferedBlock) + ", as the fast track offers)");
    auto* report_option =
        app.add_option("--report", options.report, "Report file, appended")->capture_default_str();
    bool no_report_flag = false;
    auto* no_report = app.add_flag("--no-report", no_report_flag, "Write no report");
    // Makes the parser refuse --no-report together with --report, so neither has to win over the
    // other.
    no_report->excludes(report_option);
    app.add_flag("--json", options.json, "Print one JSON object per run instead of a table");
    app.add_flag(
        "--assess", options.assess,
        "With several files or segments, judge each test's probabilities as repeated tests");
    app.add_flag("--text", options.text,
                 "The files hold \"0\" and \"1\" characters, one bit each (line ends and spaces "
                 "between them are ignored)");
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. It must
    // be set before the option is added, because capture_default_str records the value for the
    // help text at that moment.
    options.jobs = std::max(1u, std::thread::hardware_concurrency());
    app.add_option(
           "--jobs", options.jobs,
           "Files or segments tested at once, each in a process of its own (default: the "
           "number of cores). One job holds at most its segment, or the data read from standard "
           "input (at most " +
               std::to_string(kLargestFile) +
               " bytes; read in segments, two segments a job), and the complexity tests' "
               "working memory; complexity jobs run at once only while their memory fits in "
               "what is available, so each tests what it would with --jobs 1; the bits of "
               "--text files are held in memory")
        ->capture_default_str();
    std::string segment;
    auto* segment_option =
        app.add_option("--segment", segment,
                       "Test each file as consecutive segments of BYTES bytes, named FILE[0], "
                       "FILE[1], ... (a last segment that is not whole is left out)")
            ->type_name("BYTES");
    auto* assess_from = app.add_option("--assess-from", options.assess_from,
                                       "Assess the runs in JSON lines written by earlier --json "
                                       "runs, as one --assess run over "
                                       "all their files would")
                            ->type_name("JSONFILE");
    std::string fail_below;
    auto* fail_below_option =
        app.add_option(
               "--fail-below", fail_below,
               "Exit status 1 when a tail probability (with --assess or --assess-from: a test's "
               "Fisher probability) is below P")
            ->type_name("P");
    app.add_flag("--quiet", options.quiet, "No notices of skipped tests");
    auto* files = app.add_option(
        "FILE", options.files,
        "Data files to test (names exactly as given; - is standard input; -- ends the options)");
    // Files to test and earlier results to assess cannot be mixed in one run; the check after
    // parsing makes sure that one of them is given.
    files->excludes(assess_from);

    // Has to run before the parser, which would report these arguments as something else or take
    // the next argument as their value.
    if (auto error = misread_option(app, argc, argv)) return fail(*error);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Success is what CLI11 throws for --help and --version. It is caught before ParseError
        // because it derives from it; app.exit prints the text and gives the status.
        int status = app.exit(e);
        // Output may sit in a buffer until flushed, so a full disk or closed output shows in the
        // stream state only after this.
        std::cout.flush();
        if (!std::cout) return fail(std::string("standard output: ") + std::strerror(errno));
        return status;
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    if (options.files.empty() && options.assess_from.empty())
        return fail("FILE is required (or --assess-from)");
    // The first "-" would read the stream to its end and leave nothing for a second one.
    if (std::count(options.files.begin(), options.files.end(), kStdinArgument) > 1)
        return fail("- (standard input) can be read only once");
    // With 0, run_jobs would have a window of no jobs and end without testing anything.
    if (options.jobs < 1) return fail("--jobs: " + std::to_string(options.jobs) + " is below 1");
    if (segment_option->count()) {
        auto bytes = whole_number(segment);
        // The lower bound also matters to JobSource, which divides file sizes by the segment size.
        // The upper bound keeps a segment's bits within one run's 32-bit count.
        if (!bytes || *bytes < 1 || *bytes > kLargestFile)
            return fail("--segment: '" + segment + "' is not a number of bytes from 1 to " +
                        std::to_string(kLargestFile));
        options.segment = *bytes;
    }
    if (fail_below_option->count()) {
        char* end = nullptr;
        double p = std::strtod(fail_below.c_str(), &end);
        // Written as a negated range so that "nan", which strtod accepts, is refused too: its
        // comparisons are both false.
        if (fail_below.empty() || *end != '\0' || !(p >= 0 && p <= 1))
            return fail("--fail-below: '" + fail_below + "' is not a probability from 0 to 1");
        options.fail_below = p;
    }
    options.write_report = !no_report_flag;
    if (tests_option->count()) {
        for (const std::string& name : split_list(tests)) {
            const TestInfo* info = find_test(name);
            if (!info)
                return fail("--tests: unknown test '" + name + "' (known: " + test_names() + ")");
            // Compares ids and not the text, and keeps the tests in the order given. The list
            // holds only what earlier names added, so a name is checked against those before it.
            for (TestId chosen : options.tests)
                if (chosen == info->id) return fail("--tests: '" + name + "' is named twice");
            options.tests.push_back(info->id);
        }
    }
    if (bits_option->count()) {
        std::optional<long long> number = whole_number(bits);
        if (!number) return fail("--bits: '" + bits + "' is not a number");
        long long value = *number;
        // Comes before the cast to long below, so the value is known to fit there.
        if (value > kMostBits)
            return fail("--bits: " + bits + " is out of range (one run counts at most " +
                        std::to_string(kMostBits) + " bits)");
        if (value < 8) return fail("--bits: " + bits + " is below one byte (8 bits)");
        // Integer division drops the bits beyond a whole byte: 1003 / 8 is 125, which gives 1000.
        // The check above ensures at least one byte remains.
        options.bits = static_cast<long>(value) / 8 * 8;
    }
    if (options.hand < hand.smallest || options.hand > hand.largest)
        return fail("--hand: " + std::to_string(options.hand) + " is outside " + hands);
    // block starts at 0 and is checked only when the option was given; otherwise options.block
    // stays empty and the length is chosen from the file.
    if (block_option->count()) {
        if (block < kSmallestBlock || block > kLargestKnownBlock)
            return fail("--block: " + std::to_string(block) + " is outside " + blocks);
        options.block = block;
    }
    return std::nullopt;
}

}  // namespace quarvel

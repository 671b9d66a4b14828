// quarvel-batch as a user runs it: options, errors, report file, output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quarvel {

namespace fs = std::filesystem;

namespace {

// Runs the built quarvel-batch through the shell and judges it by its exit status, its two output
// streams and its report file. Each test gets a scratch folder of its own, which is also the
// working directory of the runs, so file names on the command lines are relative to it. Input
// files come from fixed seeds, which keeps the results repeatable. Output is compared either as
// text or as parsed JSON lines, with file names and time stamps removed where two runs may differ
// in them. Across the tests, status 0 means success, 1 a probability under the --fail-below limit,
// and 2 an error.
struct Result {
    int status;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/quarvel-batch-XXXXXX";
        // mkdtemp writes the folder's final name over the X's, so the pattern has to be a writable
        // array and not a pointer to a literal.
        dir_ = ::mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The same seed gives the same bytes with any standard library, since the output of mt19937 is
    // fixed by the C++ standard. A test may therefore rely on how a given file scores.
    fs::path random_file(const std::string& name, std::size_t size, unsigned seed) {
        std::mt19937 gen(seed);
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
        return write(name, bytes);
    }
    // Replaces a file of that name. The unnamed stream is closed at the end of its statement, so
    // the bytes are on file before a command reads them.
    fs::path write(const std::string& name, const std::string& bytes) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // How the shell runs quarvel-batch: what goes before it (limits), where its
    // standard output goes (empty: a file that run() reads) and its input.
    struct Shell {
        // The empty initialisers let a test name just the member it changes. Input defaults to
        // /dev/null so that a run that reads it meets the end at once and does not wait for a
        // terminal.
        std::string prefix{}, output{}, input = "/dev/null";
    };
    Result run(const std::string& args) { return run(args, Shell{}); }
    // Runs quarvel-batch in the scratch folder with `args`.
    Result run(const std::string& args, const Shell& shell) {
        // Both files are overwritten by the next run, so their text is read into the Result before
        // returning. They lie in the scratch folder next to the test's own files.
        fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        std::string output = shell.output.empty() ? "'" + out.string() + "'" : shell.output;
        // The prefix stands between the cd and the program, so it can be a command ending in "&&",
        // such as a ulimit, or a variable assignment for this one command. Since the cd comes
        // first, a relative input name is looked up in the scratch folder too.
        std::string command = "cd '" + dir_.string() + "' && " + shell.prefix +
                              " '" QUARVEL_BATCH "' " + args + " >" + output + " 2>'" +
                              err.string() + "' <" + shell.input;
        int raw = std::system(command.c_str());
        // std::system returns a wait status, not an exit code. A shell ended by a signal gives -1,
        // which equals none of the expected statuses. When the output was sent elsewhere, out
        // stays empty and does not show an older run's text.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, shell.output.empty() ? slurp(out) : "",
                slurp(err)};
    }
    fs::path dir_;
};

// The JSON lines of a run; without their file names when `drop_file`.
std::vector<nlohmann::json> runs_of(const std::string& out, bool drop_file = true) {
    std::vector<nlohmann::json> runs;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // A line that is not JSON throws here and fails the test, so each use also checks that
        // nothing else was printed to standard output.
        auto j = nlohmann::json::parse(line);
        // Without the name, runs over the same bytes from a file, a segment or standard input
        // compare equal.
        if (drop_file) j.erase("file");
        runs.push_back(j);
    }
    return runs;
}

// A report without the time stamps of its title lines.
std::string without_times(const std::string& report) {
    // The stamp is weekday, month, day, time and year. The day may be padded with a blank, which
    // is why its first place accepts a blank or a digit.
    static const std::regex stamp(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4})");
    return std::regex_replace(report, stamp, "");
}

int lines(const std::string& text) {
    int count = 0;
    // Counts line ends, so a last line without one is not counted; the comparison adds 0 or 1.
    for (char c : text) count += c == '\n';
    return count;
}

}  // namespace

// The command line takes the block lengths whose expected values are known,
// beyond the 3-10 the screens offer, where the file is long enough.
TEST_F(BatchTest, BlockLengthsUpTo16WhereTheFileAllows) {
    random_file("big.bin", 2'845'000, 5);  // room for L = 11, not 12
    Result r = run("--no-report --json --tests universal --block 11 big.bin");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"block_length\":11"), std::string::npos) << r.out;
    r = run("--no-report --json --tests universal --block 12 big.bin");
    EXPECT_EQ(r.status, 2);
    // 6205440 bytes hold 1010 * 4096 blocks of 12 bits. The same formula for 11 bits, 1010 * 2048
    // blocks, gives 2844160 bytes, just under the 2845000 of the file.
    EXPECT_NE(r.err.find("with --block 12 (needs 6205440)"), std::string::npos) << r.err;
    // Without --block the choice stops at 10, although 11 would fit this file.
    r = run("--no-report --json --tests universal big.bin");
    EXPECT_NE(r.out.find("\"block_length\":10"), std::string::npos) << r.out;
}

TEST_F(BatchTest, BadInputIsOneLineAndStatus2) {
    // 200 bytes are 1600 bits, so --bits 1608 in the cases below asks for exactly one byte too
    // many.
    random_file("small.bin", 200, 1);
    random_file("x.bin", 200, 1);
    write("empty.bin", "");
    fs::create_directory(dir_ / "folder");
    // Opening a fifo for reading normally blocks until something writes to it, so it has to be
    // refused by its file type; otherwise this test would hang.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    // named is a piece of the error line that shows which argument or file is blamed.
    struct Case {
        const char* args;
        const char* named;
    } cases[] = {
        {"--tests frequency,sideways small.bin", "sideways"},
        {"missing.bin", "missing.bin"},
        {"folder", "folder"},
        {"empty.bin", "empty.bin"},
        {"--bits 1608 small.bin", "small.bin"},
        {"--hand 9 small.bin", "--hand"},
        {"--hand 1 small.bin", "--hand"},
        {"--tests universal --block 11 small.bin", "--block 11"},
        {"--block 17 small.bin", "--block: 17 is outside 3-16"},
        {"--bits 4 small.bin", "--bits"},
        {"--tests universal small.bin", "universal"},
        {"--report folder small.bin", "folder"},
        {"--report RESULT.DAT --no-report small.bin", "--no-report"},
        {"--tests '' small.bin", "--tests"},
        {"--tests frequency,runs,frequency small.bin", "frequency' is named twice"},
        {"--bits 99999999999999999999 small.bin", "out of range"},
        {"--bits 4294967296 small.bin", "out of range"},
        {"-dash.bin", "-dash.bin: unknown option"},
        {"small.bin --weird", "--weird: unknown option"},
        {"fifo", "fifo: not a regular file"},
        {"/dev/zero", "not a regular file"},
        {"C:x.bin", "C:x.bin: No such file"},
        {"--report x.bin small.bin x.bin", "is the data file x.bin"},
        {"--report fifo small.bin", "--report fifo: not a regular file"},
        {"--jobs -1 small.bin", "--jobs: -1 is below 1"},
        {"--tests= small.bin", "--tests: no value after the '='"},
        {"--report= small.bin", "--report: no value after the '='"},
        // Control characters in names are escaped: the error stays one line.
        {"'a\nb\x1b.bin'", "a\\nb\\x1B.bin: No such file"},
        {"--report 'r\n/x' small.bin", "--report r\\n/x: No such file"},
    };
    for (const Case& c : cases) {
        Result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(lines(r.err), 1) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.args << ": " << r.err;
        // Checked after each case, so that the case which created a report is the one named. A
        // refused command must not leave even an empty report behind.
        EXPECT_FALSE(fs::exists(dir_ / "RESULT.DAT")) << c.args;
    }
    // x.bin was given both as data and as report; its unchanged size shows that nothing was
    // appended to it.
    EXPECT_EQ(fs::file_size(dir_ / "x.bin"), 200u);
}

TEST_F(BatchTest, NamesAreUsedExactlyAsGiven) {
    // The name holds one real backslash. It must not be taken for a folder separator.
    random_file("a\\b.bin", 200, 1);
    random_file("-dash.bin", 200, 2);
    fs::create_directory(dir_ / "rc");
    // The report is asked for in lower case while a file in capitals is already there. The two are
    // different files, so this one must stay empty.
    write("rc/RESULT.DAT", "");
    // The quotes keep the backslash from the shell, and "--" ends the options, so that -dash.bin
    // is read as a file name. Without it the same name is an unknown option.
    Result r = run("--tests frequency --report rc/result.dat 'a\\b.bin' -- -dash.bin");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string report = slurp(dir_ / "rc/result.dat");
    EXPECT_NE(report.find("Datafile tested: a\\b.bin\n"), std::string::npos);
    EXPECT_NE(report.find("Datafile tested: -dash.bin\n"), std::string::npos);
    EXPECT_EQ(fs::file_size(dir_ / "rc/RESULT.DAT"), 0u);
}

// The blocks of a report file: each ends with the closing line of asterisks.
int whole_blocks(const std::string& report, bool* only_whole) {
    const std::string closing = "\n\n\n" + std::string(80, '*') + "\n\n";
    int blocks = 0;
    // After the loop this is the position just behind the last closing line. Text left after it
    // belongs to a block that was cut short, and then only_whole is false. An empty report counts
    // as 0 blocks and still as whole.
    std::size_t at = 0;
    for (std::size_t end; (end = report.find(closing, at)) != std::string::npos;
         at = end + closing.size())
        ++blocks;
    *only_whole = at == report.size() && report.find('\0') == std::string::npos;
    return blocks;
}

TEST_F(BatchTest, FailedWritesEndWithStatus2AndKeepWholeBlocks) {
    random_file("data.bin", 30'000, 6);
    // Writes to /dev/full fail with "No space left on device", which stands in for a full disk. An
    // empty output leaves standard output in the file that run() reads.
    struct Case {
        const char* args;
        const char* prefix;
        const char* output;
        const char* named;
    } cases[] = {
        {"--no-report --tests frequency data.bin", "", "/dev/full", "standard output"},
        {"--no-report --json --tests frequency data.bin", "", "/dev/full", "standard output"},
        {"--help", "", "/dev/full", "standard output"},
        {"--report /dev/full --tests frequency data.bin", "", "",
         "/dev/full: cannot append the frequency result of data.bin: No space left on device"},
        // 64 KiB: the first blocks fit, a later one does not.
        {"--tests frequency,derivative,poker,runs data.bin data.bin data.bin data.bin data.bin "
         "data.bin data.bin data.bin data.bin data.bin data.bin data.bin data.bin data.bin "
         "data.bin data.bin data.bin data.bin data.bin data.bin data.bin data.bin data.bin "
         "data.bin data.bin data.bin data.bin data.bin data.bin data.bin data.bin data.bin "
         "data.bin data.bin data.bin data.bin data.bin data.bin data.bin data.bin data.bin",
         "ulimit -f 128 &&", "", "RESULT.DAT"},
    };
    for (const Case& c : cases) {
        // The braces fill prefix and output in their order of declaration; the input stays
        // /dev/null.
        Result r = run(c.args, {c.prefix, c.output});
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.args << ": " << r.err;
    }
    // Only the last case writes this file. Its limit is 128 units of 512 bytes, 65536 bytes in
    // all. Going past it raises SIGXFSZ, which by default ends a process, so status 2 also shows
    // that the program got as far as reporting the failed write.
    std::string report = slurp(dir_ / "RESULT.DAT");
    bool only_whole = false;
    // More than ten blocks prove that the limit struck in the middle of a run; a report that
    // failed at its first block would pass the check below with no blocks at all.
    EXPECT_GT(whole_blocks(report, &only_whole), 10);
    EXPECT_TRUE(only_whole);
    EXPECT_LE(report.size(), 65536u);
}

// A name with control characters is one row, one report line and one notice.
TEST_F(BatchTest, ControlCharactersInNamesAreEscaped) {
    // The name holds a real line feed and a real tab. Printed raw, the line feed would split the
    // row and raise the line count below.
    random_file("a\nb\tc.bin", 200, 8);
    Result r = run("'a\nb\tc.bin'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out), 8) << r.out;  // the heading and seven tests
    // The leading line feed ties the name to the start of a row.
    EXPECT_NE(r.out.find("\na\\nb\\tc.bin frequency"), std::string::npos) << r.out;
    EXPECT_EQ(r.err,
              "quarvel-batch: a\\nb\\tc.bin: skipped the universal test: the file is too small\n");
    EXPECT_NE(slurp(dir_ / "RESULT.DAT").find("Datafile tested: a\\nb\\tc.bin\n"),
              std::string::npos);
}

TEST_F(BatchTest, JsonEscapesNamesThatAreNotUtf8) {
    // The byte FF cannot occur in UTF-8, and JSON text has to be valid Unicode. The output carries
    // U+FFFD in its place, the bytes EF BF BD, so the name in the JSON no longer opens the file.
    random_file("bad\xff.bin", 200, 7);
    Result r = run("--json --no-report --tests frequency,runs 'bad\xff.bin'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> runs = runs_of(r.out, false);
    ASSERT_EQ(runs.size(), 2u);
    for (const nlohmann::json& j : runs) EXPECT_EQ(j["file"], "bad\xEF\xBF\xBD.bin");
}

TEST_F(BatchTest, AssessesHundredsOfFilesWithoutStrayOutput) {
    std::string files;
    for (int i = 0; i < 500; ++i)
        files += " " + random_file("f" + std::to_string(i), 16, 100 + i).filename().string();
    Result r = run("--json --no-report --assess --tests frequency" + files);
    // With 500 files Fisher's statistic has 1000 degrees of freedom, so this covers a tail far
    // beyond the few files of the other assessment tests.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::istringstream in(r.out);
    std::string line;
    double L = 0;
    nlohmann::json assessment;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        // A line with this key is the summary and the others are runs. Each run adds -2 ln p to L,
        // with p held at 1e-7 or more, so one file adds at most about 32.2 and a probability of 0
        // does not make L infinite.
        if (j.contains("assessment"))
            assessment = j;
        else
            L += -2 * std::log(std::max(j["probability"].get<double>(), 1e-7));
    }
    ASSERT_EQ(assessment["N"], 500);
    // Q(500, L/2) in closed form.
    double y = L / 2, sum = 0;
    // Each term is built from logarithms, because y^i and i! on their own overflow a double long
    // before i reaches 499.
    for (int i = 0; i < 500; ++i) sum += std::exp(-y + i * std::log(y) - std::lgamma(i + 1.0));
    EXPECT_NEAR(assessment["probability"].get<double>(), sum, 1e-6);
}

// Far more files than the process may hold open: each is opened when its job
// starts, whatever the number of jobs and segments.
TEST_F(BatchTest, MoreFilesThanOpenFilesAllowed) {
    // 32 bytes per file make exactly two segments of 16, so the segmented form prints 600 lines
    // where the others print 300.
    std::string files;
    for (int i = 0; i < 300; ++i)
        files += " " + random_file("o" + std::to_string(i), 32, 900 + i).filename().string();
    for (const char* form : {"--jobs 1", "--jobs 4", "--jobs 4 --segment 16"}) {
        SCOPED_TRACE(form);
        // The limit of 64 also covers the standard streams and whatever else the process opens, so
        // keeping the descriptors of all 300 files would fail.
        Result r = run(std::string(form) + " --json --no-report --tests frequency" + files,
                       {.prefix = "ulimit -n 64 &&"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(lines(r.out), std::string(form).find("segment") != std::string::npos ? 600 : 300);
    }
}

TEST_F(BatchTest, AppendsWholeReportsAndNeverTruncates) {
    random_file("data.bin", 4000, 2);
    ASSERT_EQ(run("--tests frequency,poker data.bin").status, 0);
    std::string first = slurp(dir_ / "RESULT.DAT");
    EXPECT_NE(first.find("FREQUENCY TEST"), std::string::npos);
    EXPECT_NE(first.find("POKER TEST"), std::string::npos);
    ASSERT_EQ(run("--tests frequency,poker data.bin").status, 0);
    std::string second = slurp(dir_ / "RESULT.DAT");
    // The doubled size relies on the time stamps having the same width in both runs, which the
    // padded day provides. The next check shows that the first report was left byte for byte as it
    // was.
    EXPECT_EQ(second.size(), 2 * first.size());
    EXPECT_EQ(second.substr(0, first.size()), first);

    // A report under another name must leave RESULT.DAT alone, and so must --no-report further
    // down; both are compared with the text saved above.
    ASSERT_EQ(run("--tests runs --report other.txt data.bin").status, 0);
    EXPECT_NE(slurp(dir_ / "other.txt").find("RUNS TEST"), std::string::npos);
    EXPECT_EQ(slurp(dir_ / "RESULT.DAT"), second);

    ASSERT_EQ(run("--no-report --tests runs data.bin").status, 0);
    EXPECT_EQ(slurp(dir_ / "RESULT.DAT"), second);
}

TEST_F(BatchTest, DefaultTestsFollowTheFileSize) {
    random_file("small.bin", 200, 3);
    Result r = run("--no-report small.bin");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("universal"), std::string::npos);  // named as skipped
    for (const char* test :
         {"frequency", "derivative", "changepoint", "poker", "runs", "sequence", "linear"})
        EXPECT_NE(r.out.find(test), std::string::npos) << test;
    // The skipped test is mentioned on the error stream only and gets no row in the table.
    EXPECT_EQ(r.out.find("universal"), std::string::npos);
}

TEST_F(BatchTest, JsonCarriesTheReportNumbers) {
    // 3030 bytes are 24240 bits, which divide into 8080 blocks of 3 bits with nothing left over,
    // so the universal test uses the whole file.
    random_file("data.bin", 3030, 4);
    Result r = run("--json --no-report --tests frequency,sequence,universal --block 3 data.bin");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> runs = runs_of(r.out);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]["test"], "frequency");
    EXPECT_EQ(runs[0]["bits_tested"], 24240);
    long zeros = runs[0]["number_of_zeros"], ones = runs[0]["number_of_ones"];
    EXPECT_EQ(zeros + ones, 24240);
    // The probability is recomputed from the counts as a two-sided normal tail. With 12220 ones
    // and 12020 zeros, z is 200 / 155.7, about 1.28, and the probability about 0.20. The tolerance
    // of 2e-3 leaves room for an approximated tail in the program.
    double z = (ones - zeros) / std::sqrt(24240.0);
    EXPECT_NEAR(runs[0]["probability"].get<double>(), std::erfc(std::fabs(z) / std::sqrt(2.0)),
                2e-3);
    EXPECT_EQ(runs[1]["test"], "sequence");
    // The sequence test gives a threshold to compare with and no probability, so it cannot take
    // part in an assessment either.
    EXPECT_FALSE(runs[1].contains("probability"));
    EXPECT_TRUE(runs[1].contains("threshold"));
    EXPECT_EQ(runs[2]["test"], "universal");
    EXPECT_EQ(runs[2]["bits_tested"], 24240);  // L = 3: 8080 blocks
}

TEST_F(BatchTest, AssessesRepeatedTests) {
    std::string files;
    for (int i = 0; i < 5; ++i)
        files += " " + random_file("f" + std::to_string(i) + ".bin", 1000, 10 + i).string();
    Result r = run("--json --no-report --assess --tests frequency,runs" + files);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::string line;
    std::vector<double> p;
    nlohmann::json freq;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        // Summary lines are told from runs by this key, and it must be tested first because a
        // summary is not a run. Of the two summaries only the one for frequency is kept.
        if (j.contains("assessment")) {
            if (j["assessment"] == "frequency") freq = j;
        } else if (j["test"] == "frequency") {
            p.push_back(j["probability"]);
        }
    }
    ASSERT_EQ(p.size(), 5u);
    // Without a summary line freq would stay null and the lookups below would mislead, so the test
    // stops here and prints the output.
    ASSERT_FALSE(freq.is_null()) << r.out;
    double L = 0;
    int below05 = 0;
    for (double v : p) {
        L += -2 * std::log(std::max(v, 1e-7));
        // The comparison is strict, so a probability of exactly 0.05 is not counted.
        below05 += v < 0.05;
    }
    EXPECT_EQ(freq["N"], 5);
    // Fisher's method gives two degrees of freedom for each probability, so five files make 10.
    EXPECT_EQ(freq["degrees_of_freedom"], 10);
    EXPECT_EQ(freq["count05"], below05);
    EXPECT_NEAR(freq["fisher_L"].get<double>(), L, 1e-3 * L);
    // Chi-square with 10 degrees of freedom: Q(5, L/2) in closed form.
    double x = L / 2, term = 1, sum = 1;
    // The assignment works from the right: term becomes x^k / k! and is then added. For L = 10, x
    // is 5, the sum is 1 + 5 + 12.5 + 20.83 + 26.04 = 65.4, and times e^-5 that is about 0.44.
    for (int k = 1; k < 5; ++k) sum += term *= x / k;
    EXPECT_NEAR(freq["probability"].get<double>(), std::exp(-x) * sum, 1e-3);
}

TEST_F(BatchTest, HelpListsEveryOptionWithDefaults) {
    Result r = run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--tests", "--bits", "--hand", "--block", "--report", "--no-report",
                               "--json", "--assess", "RESULT.DAT"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(BatchTest, TableMarksProbabilitiesBelowOnePercent) {
    // 800 bits that are all zero give z = -800 / sqrt(800), about -28, so the probability is far
    // below one percent and the row must end in the mark.
    write("zeros.bin", std::string(100, '\0'));
    random_file("a-rather-long-name-for-a-random-file.bin", 100, 5);
    Result r =
        run("--no-report --tests frequency zeros.bin a-rather-long-name-for-a-random-file.bin");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::string header, zeros, random;
    std::getline(in, header);
    std::getline(in, zeros);
    std::getline(in, random);
    // Rows follow the order of the command line, so the first one below the heading is zeros.bin.
    EXPECT_EQ(zeros.rfind("zeros.bin", 0), 0u);
    EXPECT_EQ(zeros.substr(zeros.size() - 1), "*");
    EXPECT_EQ(random.find('*'), std::string::npos) << random;
    // Columns line up whatever the names' lengths.
    EXPECT_EQ(header.find("test"), zeros.find("frequency"));
    EXPECT_EQ(header.find("test"), random.find("frequency"));
}

TEST_F(BatchTest, StandardInputGivesTheNumbersOfTheSameBytesInAFile) {
    random_file("data.bin", 20'000, 21);
    const std::string tests = "--json --tests frequency,changepoint,runs,universal ";
    Result file = run(tests + "--report file.dat data.bin");
    // The dash stands for standard input, which the shell connects to the same file.
    Result piped = run(tests + "--report piped.dat -", {.input = "data.bin"});
    ASSERT_EQ(file.status, 0) << file.err;
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(runs_of(piped.out), runs_of(file.out));
    EXPECT_EQ(runs_of(piped.out, false)[0]["file"], "(stdin)");
    // The two reports may differ only in their time stamps and in the file's name, so the first is
    // removed and the second replaced before comparing.
    std::string report = without_times(slurp(dir_ / "piped.dat"));
    EXPECT_NE(report.find("Datafile tested: (stdin)\n"), std::string::npos);
    EXPECT_EQ(report, std::regex_replace(without_times(slurp(dir_ / "file.dat")),
                                         std::regex("data\\.bin"), "(stdin)"));
    // With --bits only the bytes the tests need are read, from an endless input.
    Result zeros =
        run("--json --no-report --bits 8000 --tests frequency -", {.input = "/dev/zero"});
    // /dev/zero has no end, so a program that read its input to the end before testing would not
    // return. The 8000 bits take 1000 bytes.
    ASSERT_EQ(zeros.status, 0) << zeros.err;
    EXPECT_EQ(runs_of(zeros.out)[0]["number_of_zeros"], 8000);
}

TEST_F(BatchTest, BadWorkloadInputIsOneLineAndStatus2) {
    random_file("small.bin", 200, 1);
    // The wrong character is on the second line, so the error must count lines and start its
    // columns again: the '2' is in column 3.
    write("two.txt", "0101\n0120 1\n");
    // The closing brace is left out, so the line does not parse, while foreign.json below parses
    // but has no fields of a run.
    write("bad.json", "{\"test\": \"frequency\"\n");
    write("foreign.json", "{\"name\": \"something else\"}\n");
    Result a = run("--json --no-report --tests frequency small.bin");
    Result b = run("--json --no-report --bits 800 --tests frequency small.bin");
    ASSERT_EQ(a.status, 0);
    write("a.json", a.out);
    write("b.json", b.out);
    for (const auto& [name, bits] :
         {std::pair<const char*, const char*>{"huge", "18446744073709551615"},
          {"minus", "-1"},
          {"zero", "0"}}) {
        std::string line = a.out;
        // The 18 characters replaced are the quoted key, the colon and 1600. The three values are
        // 2^64 - 1, a negative number and zero; the rest of the line stays a valid run, so the
        // error can come only from this field.
        line.replace(line.find("\"bits_tested\":1600"), 18, std::string("\"bits_tested\":") + bits);
        write(std::string(name) + ".json", line);
    }
    // Growing an empty file leaves a hole that takes no disk space, so a 300 MB file costs nothing
    // here. Its error has to point to --segment.
    std::filesystem::resize_file(write("huge.bin", ""), 300'000'000);  // sparse
    random_file("d.bin", 40'000, 3);
    write("d.txt", std::string(800, '1'));
    struct Case {
        const char* args;
        const char* input;
        const char* named;
    } cases[] = {
        {"--bits 8000 -", "small.bin", "(stdin): ended after 200 bytes"},
        {"-", "/dev/null", "(stdin): is empty"},
        {"--segment 100 -", "/dev/null", "(stdin): is empty"},
        {"--segment 300 -", "small.bin", "(stdin): 200 bytes, fewer than one --segment of 300"},
        {"--text two.txt", "/dev/null", "two.txt: line 2, column 3: '2'"},
        {"--segment 0 small.bin", "/dev/null", "--segment"},
        {"--segment 201 small.bin", "/dev/null", "small.bin: 200 bytes, fewer than one --segment"},
        {"--segment 100 --bits 1600 small.bin", "/dev/null", "fewer than --bits 1600"},
        {"- -", "/dev/null", "standard input"},
        {"--jobs 0 small.bin", "/dev/null", "--jobs"},
        {"--fail-below 1.5 small.bin", "/dev/null", "--fail-below"},
        {"huge.bin", "/dev/null", "--segment BYTES"},
        {"--assess-from bad.json", "/dev/null", "bad.json line 1: not a JSON line"},
        {"--assess-from foreign.json", "/dev/null", "foreign.json line 1: not a run"},
        {"--assess-from huge.json", "/dev/null",
         "huge.json line 1: bits_tested 18446744073709551615"},
        {"--assess-from minus.json", "/dev/null", "minus.json line 1: bits_tested -1 is not"},
        {"--assess-from zero.json", "/dev/null", "zero.json line 1: bits_tested 0 is not"},
        {"small.bin --assess-from a.json", "/dev/null", "excludes"},
        // The report would be the file standard input reads.
        {"--report d.bin --tests frequency -", "d.bin", "is the data file (stdin)"},
        {"--report /dev/stdin --tests frequency -", "d.bin", "is the data file (stdin)"},
        {"--report /proc/self/fd/0 --tests frequency -", "d.bin", "is the data file (stdin)"},
        {"--segment 400 --report d.bin --tests frequency -", "d.bin", "is the data file (stdin)"},
        {"--text --report d.txt --tests frequency -", "d.txt", "is the data file (stdin)"},
    };
    for (const Case& c : cases) {
        // The input matters for the cases with a dash. The last ones give the report as the very
        // file that standard input is redirected from, also through /dev/stdin and
        // /proc/self/fd/0, so comparing names would not find the clash.
        Result r = run(c.args, {.input = c.input});
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(lines(r.err), 1) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.args << ": " << r.err;
        EXPECT_FALSE(fs::exists(dir_ / "RESULT.DAT")) << c.args;
    }
    // Unchanged sizes show that no report was appended to the data while it was being read.
    EXPECT_EQ(fs::file_size(dir_ / "d.bin"), 40'000u);
    EXPECT_EQ(fs::file_size(dir_ / "d.txt"), 800u);
}

TEST_F(BatchTest, TextFilesAreReadAsTheirBits) {
    fs::path binary = random_file("data.bin", 5000, 22);
    std::string bytes = slurp(binary), text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Bit 7 comes first, the order in which the program packs text. The mask keeps one bit, so
        // the sign of a char does not matter after the shift.
        for (int bit = 7; bit >= 0; --bit) text += (bytes[i] >> bit & 1) ? '1' : '0';
        // The separators vary on purpose: bytes stand in pairs with a blank between them, and
        // every eighth byte ends the line with CR LF. None of them may change the bits.
        text += i % 8 == 7 ? "\r\n" : (i % 2 ? " " : "");
    }
    write("data.txt", text + "101");  // three bits that do not fill a byte
    const std::string tests = "--json --no-report --tests frequency,poker,runs,universal ";
    Result from_text = run(tests + "--text data.txt");
    Result from_binary = run(tests + "data.bin");
    ASSERT_EQ(from_text.status, 0) << from_text.err;
    // Equal results show that the three extra bits were dropped and not padded to a byte, which
    // would have added eight bits.
    EXPECT_EQ(runs_of(from_text.out), runs_of(from_binary.out));
    EXPECT_NE(from_text.err.find("data.txt: the last 3 bits"), std::string::npos) << from_text.err;
    // From standard input with --bits, the bytes the tests need.
    Result piped = run("--json --no-report --text --bits 8000 --tests frequency,runs -",
                       {.input = "data.txt"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(runs_of(piped.out),
              runs_of(run("--json --no-report --bits 8000 --tests frequency,runs data.bin").out));
    // A binary file that is all "0"/"1" text is tested as bytes, with a warning.
    Result warned = run("--no-report --tests frequency data.txt");
    EXPECT_EQ(warned.status, 0);
    EXPECT_NE(warned.err.find("data.txt: holds only \"0\", \"1\" and white space"),
              std::string::npos)
        << warned.err;
    // Ordinary binary data gets no such warning, and 5000 bytes are enough for the universal test,
    // so no notice of a skipped test appears either.
    EXPECT_EQ(from_binary.err, "");
}

TEST_F(BatchTest, JobsGiveExactlyTheOutputOfOneJob) {
    std::string files;
    for (int i = 0; i < 7; ++i)
        files +=
            " " + random_file("f" + std::to_string(i), 2000 + 300 * i, 30 + i).filename().string();
    // Replaces the random f3 made in the loop. Sizes from 2000 to 3800 bytes make the jobs unequal
    // in length, so with four jobs they may finish in another order than they were given.
    write("f3", std::string(2000, '\0'));  // a failing file among them
    for (const char* form : {"", "--json "}) {
        const std::string args =
            std::string(form) + "--assess --tests frequency,runs,sequence" + files;
        // Each report is appended to in both passes of the loop, so the comparison after it covers
        // the table and the JSON form together.
        Result one = run("--jobs 1 --report one.dat " + args);
        Result many = run("--jobs 4 --report many.dat " + args);
        EXPECT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(many.status, 0) << many.err;
        // Output and notices must match byte for byte, so the order must be that of the command
        // line and not that in which jobs finish.
        EXPECT_EQ(many.out, one.out);
        EXPECT_EQ(many.err, one.err);
    }
    std::string one = slurp(dir_ / "one.dat");
    EXPECT_EQ(without_times(slurp(dir_ / "many.dat")), without_times(one));
    EXPECT_NE(one.find("Datafile tested: f6"), std::string::npos);
}

// Memory for one complexity job but not for four: the jobs run one after the
// other and test every bit; memory for fewer bits than asked even alone: each
// job says so, naming the file and test, as --jobs 1 does.
TEST_F(BatchTest, BitsTestedNeverDependOnJobs) {
    std::string files;
    for (int i = 0; i < 4; ++i)
        files += " " + random_file("m" + std::to_string(i), 400'000, 50 + i).filename().string();
    // memory is the value given to the program, bits the count expected when it is enough, and
    // notices tells whether a shortened test has to be reported. bits is not used in the row with
    // notices.
    const struct {
        const char* memory;
        long bits;  // when all are tested
        bool notices;
    } cases[] = {{"100000000", 3'200'000, false}, {"15000000", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memory);
        // A plain assignment before the command, with no "&&", sets the variable for that one run.
        const std::string prefix = std::string("QUARVEL_MEMORY=") + c.memory;
        const std::string args = "--json --no-report --tests sequence" + files;
        Result one = run("--jobs 1 " + args, {.prefix = prefix});
        // The empty string leaves the number of jobs to the program's default, which must give the
        // same output too.
        for (const char* jobs : {"--jobs 4 ", ""}) {
            Result many = run(jobs + args, {.prefix = prefix});
            EXPECT_EQ(many.status, 0) << many.err;
            EXPECT_EQ(many.out, one.out) << jobs;
            EXPECT_EQ(many.err, one.err) << jobs;
        }
        for (const nlohmann::json& j : runs_of(one.out)) {
            const long bits = j["bits_tested"].get<long>();
            // 400,000 bytes are 3,200,000 bits. With enough memory that exact count is required;
            // with too little, any smaller count is accepted, since one.out is already compared
            // with the other runs above.
            EXPECT_TRUE(c.notices ? bits < 3'200'000 : bits == c.bits) << bits;
        }
        // One notice for each of the four files, or none.
        EXPECT_EQ(lines(one.err), c.notices ? 4 : 0) << one.err;
        EXPECT_EQ(one.err.find("m2: the sequence test tested ") != std::string::npos, c.notices)
            << one.err;
    }
}

// Address space too small for the Linear Complexity test's working memory
// and threads: it falls back to fewer threads or refuses in one line, and the
// file's other results stay.
TEST_F(BatchTest, LinearComplexityWithoutMemoryOrThreadsKeepsTheOtherResults) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    // 1,250,000 bytes are the 10000000 bits named in the error text below, so the two must be
    // changed together.
    random_file("big.bin", 1'250'000, 61);
    for (const char* jobs : {"--jobs 1", "--jobs 3"}) {
        // ulimit -v counts in KiB, so these limits are roughly 410 and 256 MB of address space.
        for (const char* limit : {"ulimit -v 400000 &&", "ulimit -v 250000 &&"}) {
            SCOPED_TRACE(std::string(jobs) + " " + limit);
            Result r = run(std::string(jobs) + " --no-report --tests frequency,linear,runs big.bin",
                           {.prefix = limit});
            EXPECT_NE(r.out.find("big.bin frequency"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("big.bin runs"), std::string::npos) << r.out;
            // Whether the test fits depends on the machine, so both results are accepted, but each
            // must be complete: a row with status 0 and no message, or no row with status 2 and
            // exactly this line.
            const bool linear = r.out.find("big.bin linear") != std::string::npos;
            EXPECT_EQ(r.status, linear ? 0 : 2) << r.err;
            EXPECT_EQ(r.err, linear ? ""
                                    : "quarvel-batch: big.bin: linear test: Not enough memory for "
                                      "the Linear Complexity test of 10000000 bits: the test "
                                      "cannot be run\n");
        }
    }
}

TEST_F(BatchTest, SegmentsAreRunsOfTheirOwnAndAssessedTogether) {
    // Five segments of 4000 bytes and a rest of 123 that fills none, which must be reported and
    // left out.
    fs::path data = random_file("data.bin", 5 * 4000 + 123, 40);
    std::string bytes = slurp(data);
    // These are bytes 8000 to 11999, the segment labelled data.bin[2]. Tested as a file of its own
    // it must give the same numbers.
    write("third.bin", bytes.substr(2 * 4000, 4000));
    for (const char* jobs : {"--jobs 1", "--jobs 3"}) {
        SCOPED_TRACE(jobs);
        Result r =
            run(std::string(jobs) +
                " --json --no-report --assess --segment 4000 --tests frequency,poker data.bin");
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<nlohmann::json> runs = runs_of(r.out, false);
        ASSERT_EQ(runs.size(), 12u);  // 5 segments of 2 tests, 2 assessments
        EXPECT_EQ(runs[0]["file"], "data.bin[0]");
        EXPECT_EQ(runs[9]["file"], "data.bin[4]");
        EXPECT_EQ(runs[10]["N"], 5);
        EXPECT_NE(r.err.find("data.bin: the last 123 bytes"), std::string::npos) << r.err;
        Result third = run("--json --no-report --tests frequency,poker third.bin");
        EXPECT_EQ(runs_of(third.out)[0], runs_of(r.out)[4]);
        EXPECT_EQ(runs_of(third.out)[1], runs_of(r.out)[5]);
        // Standard input in segments, read as the batch goes.
        Result piped =
            run(std::string(jobs) +
                    " --json --no-report --assess --segment 4000 --tests frequency,poker -",
                {.input = "data.bin"});
        // The names differ, data.bin here and standard input there, so they are dropped before
        // comparing.
        EXPECT_EQ(runs_of(piped.out), runs_of(r.out));
    }
}

TEST_F(BatchTest, AssessFromMergesSeparateRunsAsOneRun) {
    std::string all;
    for (int i = 0; i < 8; ++i)
        all += " " + random_file("g" + std::to_string(i), 1500, 50 + i).filename().string();
    const std::string tests = "--json --no-report --tests frequency,poker,sequence ";
    Result whole = run(tests + "--assess" + all);
    ASSERT_EQ(whole.status, 0) << whole.err;
    // Four runs of two files each, assessed from their JSON lines in another order.
    for (int part = 0; part < 4; ++part) {
        // Part p holds the files g(2p) and g(2p + 1), so the four parts cover all eight files
        // once.
        Result r =
            run(tests + "g" + std::to_string(2 * part) + " g" + std::to_string(2 * part + 1));
        write("part" + std::to_string(part) + ".json", r.out);
    }
    // The parts are given out of order; the assessment must not depend on the order in which the
    // probabilities arrive.
    Result merged = run("--json --assess-from part2.json part0.json part3.json part1.json");
    ASSERT_EQ(merged.status, 0) << merged.err;
    std::vector<nlohmann::json> assessments;
    for (const nlohmann::json& j : runs_of(whole.out))
        if (j.contains("assessment")) assessments.push_back(j);
    EXPECT_EQ(runs_of(merged.out), assessments);
    // Three tests ran but only two are assessed, because the sequence test has no probability.
    EXPECT_EQ(assessments.size(), 2u);
    Result table = run("--assess-from part0.json part1.json part2.json part3.json");
    Result whole_table = run("--no-report --tests frequency,poker,sequence --assess" + all);
    // The table of the whole run starts with its rows, which --assess-from does not print, so the
    // comparison begins at the assessment.
    EXPECT_EQ(table.out, whole_table.out.substr(whole_table.out.find("\nRepeated")));
    // With a limit so close to 1 practically every probability is below it, which gives status 1.
    // Nothing can be below 0, so that limit gives status 0.
    EXPECT_EQ(run("--fail-below 0.999999 --assess-from part0.json part1.json").status, 1);
    EXPECT_EQ(run("--fail-below 0 --assess-from part0.json part1.json").status, 0);
}

// Runs of one test over other bits or with another block length are judged
// apart, each group labelled; --assess-from groups the same runs the same way.
TEST_F(BatchTest, AssessmentsGroupRunsByBitsAndParameters) {
    std::string files;
    // Long and short files alternate, so the runs of one group are not next to each other and must
    // be gathered by their bits: 260,000 bytes are 2080000 bits and 40,000 are 320000.
    for (int i = 0; i < 2; ++i) {
        files += " " + random_file("l" + std::to_string(i), 260'000, 70 + i).filename().string();
        files += " " + random_file("s" + std::to_string(i), 40'000, 80 + i).filename().string();
    }
    const std::string tests = "--no-report --tests frequency,universal";
    Result table = run(tests + " --assess" + files);
    ASSERT_EQ(table.status, 0) << table.err;
    // Should the heading be absent, find gives npos and substr throws, which fails the test.
    const std::string assessment = table.out.substr(table.out.find("\nRepeated"));
    for (const char* label :
         {"\nfrequency, 320000 bits: N = 2;", "\nfrequency, 2080000 bits: N = 2;",
          "\nuniversal, 320000 bits, block length 5: N = 2;",
          "\nuniversal, 2080000 bits, block length 8: N = 2;"})
        EXPECT_NE(assessment.find(label), std::string::npos) << label << assessment;

    Result json = run(tests + " --json" + files);
    write("runs.json", json.out);
    Result merged = run("--assess-from runs.json");
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, assessment);
    int groups = 0;
    for (const nlohmann::json& j : runs_of(run("--json --assess-from runs.json").out)) {
        EXPECT_TRUE(j.contains("bits_tested")) << j;
        // Holds both ways: a universal group must name its block length, and a frequency group
        // must not have one.
        EXPECT_EQ(j["assessment"] == "universal", j.contains("block_length")) << j;
        ++groups;
    }
    // Two tests over two sizes.
    EXPECT_EQ(groups, 4);
}

TEST_F(BatchTest, FailBelowSetsTheStatusForPipelines) {
    write("zeros.bin", std::string(1000, '\0'));
    random_file("r1.bin", 1000, 60);
    random_file("r2.bin", 1000, 61);
    // The limit applies to single probabilities, or to the assessments when --assess is given. Two
    // files of zeros count as 1e-7 each and put at least 64 into L on 8 degrees of freedom, far
    // below 0.001. A limit of 0 is met even by zeros.bin, as the comparison is strict, and a file
    // that cannot be opened gives 2.
    struct Case {
        const char* args;
        int status;
    } cases[] = {
        {"--fail-below 0.001 --tests frequency r1.bin r2.bin", 0},
        {"--fail-below 0.001 --tests frequency r1.bin zeros.bin", 1},
        {"--fail-below 0 --tests frequency zeros.bin", 0},
        {"--fail-below 0.001 --assess --tests runs r1.bin r2.bin", 0},
        {"--fail-below 0.001 --assess --tests frequency r1.bin r2.bin zeros.bin zeros.bin", 1},
        {"--fail-below 0.001 --tests frequency r1.bin missing.bin", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(std::string("--no-report ") + c.args).status, c.status) << c.args;
}

TEST_F(BatchTest, QuietSilencesSkippedTestNotices) {
    random_file("small.bin", 200, 3);
    Result loud = run("--no-report small.bin");
    Result quiet = run("--no-report --quiet small.bin");
    EXPECT_NE(loud.err.find("skipped the universal test"), std::string::npos);
    EXPECT_EQ(quiet.err, "");
    // --quiet touches only the error stream; the table must stay the same.
    EXPECT_EQ(quiet.out, loud.out);
}

}  // namespace quarvel

// The fast track from the main page over five pieces of the sample key
// stream with all eight tests: the table's results file by file, the report
// blocks, and the assessment's figures against quarvel-batch --assess.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "assessment_screens/assessment_windows.h"
#include "engine/run_settings.h"
#include "state/result_fields.h"
#include "tests/shell/shell_fixture.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 5;
constexpr std::size_t kPiece = 4000;
const char* const kCommandNames[] = {"frequency", "derivative", "changepoint", "poker",
                                     "runs",      "sequence",   "linear",      "universal"};

class FastTrackScenario : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        std::ifstream in(QUARVEL_SAMPLES "/keystream.bin", std::ios::binary);
        const std::string stream((std::istreambuf_iterator<char>(in)), {});
        ASSERT_GE(stream.size(), kFiles * kPiece);
        for (int k = 0; k < kFiles; ++k) write_file(name(k), stream.substr(k * kPiece, kPiece));
    }
    void TearDown() override {
        run_settings().progress = nullptr;
        ShellTest::TearDown();
    }

    static std::string name(int k) { return "K" + std::to_string(k + 1) + ".BIN"; }

    // Pixels of `colour` in row `row`'s cell from x `left` to `right`.
    static int cell_pixels(int row, int left, int right, int colour) {
        int count = 0;
        for (int y = 145 + 30 * row; y < 172 + 30 * row; ++y)
            for (int x = left; x <= right; ++x) count += at(x, y) == colour;
        return count;
    }

    // From the main page: the first file as the data file, the other four
    // in the list, the complexity tests on the whole smallest file like the
    // others, then the Fisher check of the `item`th ticked test.
    static std::string keys(int item) {
        std::string script = kToNames + "<BKSP><BKSP><BKSP>" + name(0) + "<ENTER> <ENTER> <SPACE>" +
                             repeat("<DOWN>", 9) + "<ENTER> Y";
        for (int k = 1; k < kFiles; ++k) script += name(k) + "<ENTER>";
        const std::string whole = "<BKSP><BKSP><BKSP><BKSP>0<ENTER>";
        script += "<ENTER> <RIGHT>" + repeat("<DOWN>", 5) + whole + "<RIGHT>" + whole + "<F10>";
        return script + "<DOWN><ENTER>" + repeat("<DOWN>", item) + "<ENTER> <ESC><ESC>";
    }

    // What quarvel-batch --assess prints for the five files.
    static std::string command_line_figures() {
        const fs::path out = fs::current_path() / "assess.txt";
        std::string command = "'" QUARVEL_BATCH
                              "' --assess --no-report --jobs 1 --bits 32000 "
                              "--block 3";
        for (int k = 0; k < kFiles; ++k) command += " " + name(k);
        command += " >'" + out.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return read_file(out.string());
    }
};

TEST_F(FastTrackScenario, FiveFilesAllTestsAgreeWithTheCommandLine) {
    const std::string printed = command_line_figures();
    // While the Universal test runs on a file, every other row shows that
    // file's result and none is still waiting.
    std::set<std::string> files_with_results;
    run_settings().progress = [&](double) {
        if (cell_pixels(7, 366, 440, LIGHTRED) == 0) return;
        bool shown = true;
        for (int row = 0; row < 7; ++row)
            shown = shown && cell_pixels(row, 466, 600, LIGHTCYAN) > 0 &&
                    cell_pixels(row, 366, 440, YELLOW) > 0;
        if (shown) files_with_results.insert(state().inputfilename);
    };
    const int items[] = {0, 1, 2, 3, 4, 6, 7};  // the ticked tests with probabilities
    for (int item : items) {
        SCOPED_TRACE(kCommandNames[item]);
        fs::remove("RESULT.DAT");
        reset_state();
        state().prettycolors = 1;  // the cells' colours tell the results apart
        current_assessment = Assessment{};
        files_with_results.clear();
        run(keys(item), 1);  // the cells where the 640x480 table has them
        EXPECT_EQ(status_, 0);
        EXPECT_EQ(files_with_results.size(), static_cast<std::size_t>(kFiles));

        const Assessment& a = current_assessment;
        char expected[300];
        std::snprintf(expected, sizeof expected,
                      "%s: N = %d; below 0.05: %d (%.3g), below 0.01: %d (%.3g), below 0.001: %d "
                      "(%.3g); Fisher L = %.6g, %d degrees of freedom, probability %.3g",
                      kCommandNames[item], a.N, a.count05, a.prop05, a.count01, a.prop01,
                      a.count001, a.prop001, a.L, 2 * a.N, a.chiprob);
        EXPECT_EQ(a.N, kFiles);
        EXPECT_NE(printed.find(expected), std::string::npos) << printed << "\n" << expected;

        // One whole block per file and test, file by file in the list's order.
        const std::vector<std::string> blocks = reports();
        ASSERT_EQ(blocks.size(), static_cast<std::size_t>(8 * kFiles));
        for (std::size_t b = 0; b < blocks.size(); ++b)
            EXPECT_NE(blocks[b].find("Datafile tested: " + name(static_cast<int>(b / 8)) + "\n"),
                      std::string::npos)
                << blocks[b];
        EXPECT_STREQ(state().inputfilename, name(0).c_str());
        EXPECT_TRUE(state().testfilename.empty() && state().fr.empty() && state().sc.empty());
    }
}

}  // namespace

}  // namespace quarvel

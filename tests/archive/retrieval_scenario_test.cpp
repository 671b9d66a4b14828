// The whole program: Frequency results of several data files saved under
// two ciphers from the result menu, then one cipher's results of one size
// retrieved from the main page and assessed. The assessment judges the
// saved records, and its counts are those quarvel-batch --assess gives on
// the same data files.
#include <nlohmann/json.hpp>
#include <sstream>

#include "archive/records.h"
#include "assessment_screens/assessment_windows.h"
#include "tests/shell/shell_fixture.h"

namespace quarvel {

namespace {

// Random bytes, or with `biased` three bits in four set.
std::string data_bytes(unsigned seed, bool biased) {
    std::vector<uint8_t> b = random_bytes(2000, seed);
    if (biased) {
        const std::vector<uint8_t> more = random_bytes(2000, seed + 100);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] |= more[i];
    }
    return std::string(b.begin(), b.end());
}

std::string batch_output(const std::string& args) {
    const std::string command = "'" QUARVEL_BATCH "' " + args + " > batch.json";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in("batch.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ShellTest, SavedResultsAreRetrievedAndAssessed) {
    // DATA.BIN holds file k's bytes when run k starts (copies in F<k>.BIN).
    const bool biased[] = {false, true, false, true, false, false};
    int run_number = 0;
    screens_.on_test = [&] {
        const std::string bytes = data_bytes(20 + run_number, biased[run_number]);
        write_file("DATA.BIN", bytes);
        write_file("F" + std::to_string(run_number) + ".BIN", bytes);
        ++run_number;
    };
    data_file("DATA.BIN", 2000);

    const std::string start = "<ENTER><SPACE>";
    const std::string save = "<DOWN><DOWN><DOWN><DOWN><ENTER>";
    const std::string leave = "<ESC> <ESC>";  // the result menu and its closing prompt
    // The first run saved under DES and AES (Enter: the save entry is still
    // highlighted); then five more of DES (its first item
    // whatever the chooser remembers, and Y: this file name is saved already),
    // the last of 16000 bits.
    std::string keys = kToMain + start + "8000<ENTER>" + save + "des<ENTER> <ENTER>" +
                       "<DOWN><ENTER>aes<ENTER> " + leave;
    for (int k = 1; k < 6; ++k)
        keys +=
            start + (k == 5 ? "16000" : "8000") + "<ENTER>" + save + "<UP><UP><ENTER>Y " + leave;
    // Past results: DES, Frequency, 8000 bits; the counts, then out of the
    // assessment, and the main page's closing prompt.
    keys += repeat("<DOWN>", 8) + "<ENTER> <UP><ENTER> <SPACE> <ENTER> <ENTER>";
    keys += " <ENTER> <ESC> <ESC>  <ESC> <ESC>";
    EXPECT_EQ(run(keys), 1);
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(run_number, 6);
    EXPECT_EQ(read_file("cphnames.rst"), "DES 0\nAES 1\n");

    // The DES records of 8000 bits: five.
    std::istringstream lines(read_file("FREQ_0.RST"));
    std::vector<float> saved;
    for (std::string line; std::getline(lines, line);)
        if (const auto r = read_record(line, TestId::Frequency); r && r->bits == 8000)
            saved.push_back(static_cast<float>(r->probability));
    ASSERT_EQ(saved.size(), 5u);
    const Assessment expected = assess(saved);
    EXPECT_EQ(current_assessment.N, 5);
    EXPECT_EQ(current_assessment.count05, expected.count05);
    EXPECT_EQ(current_assessment.count01, expected.count01);
    EXPECT_EQ(current_assessment.count001, expected.count001);
    EXPECT_EQ(current_assessment.count05, 2);
    EXPECT_EQ(state().bits[0], 8000);
    EXPECT_STREQ(state().pastresultsfilename, "DES");
    EXPECT_TRUE(state().rs.empty());  // released after the assessment

    // quarvel-batch on the five data files.
    std::string batch;
    {
        std::istringstream out(batch_output(
            "--json --no-report --assess --tests frequency --bits 8000 F0.BIN F1.BIN F2.BIN "
            "F3.BIN F4.BIN"));
        for (std::string line; std::getline(out, line);) {
            const auto j = nlohmann::json::parse(line);
            if (!j.contains("assessment")) continue;
            EXPECT_EQ(j["N"], current_assessment.N);
            EXPECT_EQ(j["count05"], current_assessment.count05);
            EXPECT_EQ(j["count01"], current_assessment.count01);
            EXPECT_EQ(j["count001"], current_assessment.count001);
            EXPECT_NEAR(j["probability"].get<double>(), current_assessment.chiprob, 1e-6);
            batch = line;
        }
    }
    EXPECT_FALSE(batch.empty());
}

}  // namespace

}  // namespace quarvel

// A data file that ends before the bytes a run needs, because it was shortened
// while it was read or after it was chosen: every test refuses the run, names
// the file and writes no report.
#include <filesystem>

#include "engine/outcome.h"
#include "engine_fixture.h"

namespace quarvel {

namespace {

class EarlyEndTest : public EngineTest {};

TEST_F(EarlyEndTest, EveryTestRefusesAShortenedFile) {
    // The streaming tests are shortened at their first progress step, beyond
    // the first block read; the complexity tests, which read all their bytes
    // first, after the file was chosen.
    struct Case {
        TestOperation operation;
        bool while_reading;
        std::size_t size, shortened;
    } cases[] = {
        {Frequency, true, 400'000, 70'000}, {Binderiv, true, 400'000, 70'000},
        {Changept, true, 400'000, 70'000},  {Poker, true, 400'000, 70'000},
        {Runs, true, 400'000, 70'000},      {universal, true, 400'000, 70'000},
        {Seqcompx, false, 4000, 3000},      {Lincompx, false, 4000, 3000},
    };
    for (const Case& c : cases) {
        data(random_bytes(c.size, 7));
        state().blocksize = 6;
        state().m = 8;
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "0");
        std::string why;
        run_settings().refusal = [&](const std::string& line) { why = line; };
        bool cut = false;
        auto shorten = [&] {
            if (!cut) std::filesystem::resize_file(dir_ / "DATA.BIN", c.shortened);
            cut = true;
        };
        run_settings().progress = [&](double) {
            if (c.while_reading) shorten();
        };
        if (!c.while_reading) shorten();
        record_outcome(TestOutcome{});
        state().returntomenu = 0;
        c.operation(1, name());
        EXPECT_TRUE(cut);
        EXPECT_EQ(state().returntomenu, 1) << why;
        EXPECT_NE(why.find("DATA.BIN"), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        EXPECT_TRUE(report().empty()) << report();
        EXPECT_TRUE(last_outcome().report_text.empty());
        std::filesystem::remove(dir_ / "RESULT.DAT");
    }
}

}  // namespace

}  // namespace quarvel

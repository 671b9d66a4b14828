// Tests started from the main menu: the size checks, runs abandoned with Esc,
// the reference comparison, data and report files that fail during a run,
// and a whole session over the eight tests.
#include "engine/test_operations.h"
#include "engine/test_table.h"
#include "platform/surface.h"
#include "shell/result_menu.h"
#include "state/result_fields.h"
#include "tests/shell/shell_fixture.h"

namespace quarvel {

namespace {

// The keys that answer a test's dialogs: Space for the introduction, 8000
// bits (the Poker test hands of 4 bits, the Universal test L = 3).
std::string dialog_keys(int test) {
    return test == 3   ? "<SPACE>8000<ENTER>4<ENTER>"
           : test == 7 ? "<SPACE>3<ENTER>"
                       : "<SPACE>8000<ENTER>";
}

TEST_F(ShellTest, TestsThatNeedMoreDataAreNotStartedOnASmallerFile) {
    const struct {
        int entry, bytes;
        bool runs;
    } cases[] = {{5, 95, false}, {5, 96, true},    {6, 95, false},
                 {6, 96, true},  {7, 3029, false}, {7, 3030, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry) + ": " + std::to_string(c.bytes));
        reset_state();
        screens_ = CountedScreens();
        data_file("DATA.BIN", c.bytes);
        // The file-too-small window waits for Esc; a test that starts waits
        // for Space in its introduction and meets the script's end there.
        run(kToMain + repeat("<DOWN>", c.entry) + "<ENTER> <ESC>");
        EXPECT_EQ(screens_.runs[c.entry], c.runs ? 1 : 0);
        EXPECT_EQ(status_, c.runs ? 3 : 0);
        if (!c.runs) {
            EXPECT_TRUE(state().firstimage.empty());
        }
        std::filesystem::remove("RESULT.DAT");
    }
}

TEST_F(ShellTest, EscInsideATestReturnsToTheMainPageWithoutTheResultMenu) {
    data_file("DATA.BIN", 4000);
    screens_.esc_at_first_bar = true;
    // Enter after the run: on the main page it starts the test again; in a
    // result menu it would show the graphical result.
    run(kToMain + "<ENTER><SPACE>32000<ENTER> <ENTER>");
    EXPECT_EQ(screens_.runs[0], 2);
    EXPECT_TRUE(reports().empty());
}

TEST_F(ShellTest, ReferenceComparisonRunsUpToAMillionBits) {
    data_file("DATA.BIN", 125001);
    for (const auto& [bits, reference] :
         {std::pair<const char*, bool>{"1000000", true}, {"1000008", false}}) {
        SCOPED_TRACE(bits);
        reset_state();
        fields() = ResultFields();
        // The comparison's numbers until Esc, which also clears destest.
        run(kToMain + "<ENTER><SPACE>" + bits + "<ENTER>" + "<DOWN><DOWN><DOWN><ENTER><ESC>");
        EXPECT_EQ(state().n, std::atoi(bits));
        EXPECT_EQ(state().destest, 0);
        EXPECT_EQ(fields().des1[0] != 0, reference);
        EXPECT_EQ(state().desmissing, 0);
        EXPECT_EQ(status_, 0);
        std::filesystem::remove("RESULT.DAT");
    }
}

// The jump screens entry after a run with 9 jumps or fewer shows, until Esc,
// the window that says why there are no screens.
TEST_F(ShellTest, JumpScreensEntryWithFewJumpsSaysWhy) {
    // A presenter that keeps the screen each time it is shown.
    struct Capture : Presenter {
        std::vector<std::vector<uint8_t>>* shots;
        explicit Capture(std::vector<std::vector<uint8_t>>* s) : shots(s) {}
        bool open(int, int, std::string*) override { return true; }
        void close() override {}
        void refresh(const SurfaceView& v) override {
            shots->emplace_back(v.pixels, v.pixels + v.width * v.height);
        }
        void pump_events() override {}
    };
    // Over the result menu's screen, above the menu in either layout.
    for (const auto& [vga, top] : {std::pair{1, 182}, std::pair{0, 105}}) {
        SCOPED_TRACE(vga);
        open_screen(vga);
        state().prettycolors = 1;  // the window is found by its colours
        std::vector<std::vector<uint8_t>> shots;
        fields().Fgt9 = 0;
        std::snprintf(fields().str9, sizeof fields().str9, "4");
        std::snprintf(fields().str10, sizeof fields().str10, "0.0123");
        state().n = 1000;
        play("<ESC>");
        install_presenter(std::make_unique<Capture>(&shots));
        results70(static_cast<int16_t>(TestId::LinearComplexity), 0);
        install_presenter(nullptr);
        EXPECT_FALSE(kbhit()) << "the Esc was not waited for";
        // The window's triple frame from (10, top) while it waited.
        const int width = getmaxx() + 1;
        bool window = false;
        for (const auto& shot : shots) {
            const auto at = [&](int x, int y) { return shot[y * width + x]; };
            window = window || (at(10, top) == LIGHTCYAN && at(12, top + 2) == LIGHTCYAN &&
                                at(14, top + 4) == LIGHTCYAN && at(11, top + 1) != LIGHTCYAN);
        }
        EXPECT_TRUE(window);
    }
}

// The result menu's save entry saves the run under a new cipher name; the
// same result saved again is refused and writes nothing.
TEST_F(ShellTest, ResultMenuSavesTheResultUnderACipherName) {
    data_file("DATA.BIN", 1000);
    // The second time the highlight is on the save entry already.
    run(kToMain + "<ENTER><SPACE>8000<ENTER><DOWN><DOWN><DOWN><DOWN><ENTER>aes<ENTER> " +
        "<ENTER>aes<ENTER>N");
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(read_file("cphnames.rst"), "AES 0\n");
    const std::string archive = read_file("FREQ_0.RST");
    EXPECT_EQ(archive.rfind("#Quarvel archive: AES\n", 0), 0u) << archive;
    EXPECT_EQ(std::count(archive.begin(), archive.end(), '\n'), 2) << archive;
    EXPECT_NE(archive.find("DATA.BIN"), std::string::npos) << archive;
    EXPECT_NE(archive.find("8000"), std::string::npos) << archive;
}

TEST_F(ShellTest, DataFileThatVanishesOrShrinksAfterItWasChosenIsReported) {
    const std::function<void()> changes[] = {
        [] { std::filesystem::remove("DATA.BIN"); },
        [] { std::filesystem::resize_file("DATA.BIN", 10); },
    };
    for (const auto& change : changes) {
        reset_state();
        screens_ = CountedScreens();
        data_file("DATA.BIN", 4000);
        screens_.on_test = change;
        // The run says why it cannot go on and waits for a key; then the
        // main page again, where Esc leads to its closing prompt.
        EXPECT_EQ(run(kToMain + "<ENTER><SPACE>8000<ENTER> <SPACE> <ESC> <ESC>"), 1);
        EXPECT_EQ(status_, 0);
        EXPECT_TRUE(reports().empty());
        EXPECT_EQ(state().infile, nullptr);
        std::filesystem::remove("RESULT.DAT");
    }
}

TEST_F(ShellTest, ReportFileThatBecomesUnwritableEndsTheProgramWithItsLine) {
    data_file("DATA.BIN", 4000);
    write_file("RESULT.DAT", "earlier\n");
    screens_.on_test = [] {
        std::filesystem::remove("RESULT.DAT");
        std::filesystem::create_directory("RESULT.DAT");
    };
    run(kToMain + "<ENTER><SPACE>8000<ENTER> <SPACE>");
    EXPECT_EQ(status_, 0);
    EXPECT_TRUE(std::filesystem::is_directory("RESULT.DAT"));
    EXPECT_EQ(state().outfile, nullptr);
}

// A report that cannot be written (a full disk): a window says so and waits
// for Esc; no line is drawn over the test's screen.
TEST_F(ShellTest, ReportThatCannotBeWrittenIsShownInAWindow) {
    data_file("DATA.BIN", 4000);
    testing::internal::CaptureStderr();
    run(kToNames + "<ENTER> " + repeat("<BKSP>", 10) + "\\DEV\\FULL<ENTER> <SPACE>" +
        "<ENTER><SPACE>8000<ENTER> <ESC>");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(screens_.runs[0], 1);
    EXPECT_EQ(err.find("could not be written"), std::string::npos) << err;
    EXPECT_EQ(state().outfile, nullptr);
    EXPECT_TRUE(state().firstimage.empty());  // the window gave its area back
}

// A session: the data file chosen by wildcard, the eight tests run one
// after another with a reference comparison after the first, and each
// report equal to the fast track's (as quarvel-batch runs it) on the same
// file and sizes.
TEST_F(ShellTest, SessionOverTheEightTestsReportsAsTheFastTrack) {
    data_file("A.BIN", 100, 1);
    data_file("B.BIN", 3030);
    data_file("C.BIN", 100, 2);
    std::string keys = kToNames + "<BKSP><BKSP><BKSP>*.BIN<ENTER><RIGHT><ENTER> <ENTER> <SPACE>";
    for (int test = 0; test < kTestCount; ++test) {
        keys += (test ? "<DOWN>" : "") + std::string("<ENTER>") + dialog_keys(test);
        if (test == 0) keys += "<DOWN><DOWN><DOWN><ENTER><ESC>";
        keys += "<ESC> <ESC>";  // the result menu, its closing prompt
    }
    EXPECT_EQ(run(keys + "<ESC> <ESC>"), 1);
    EXPECT_EQ(status_, 0);
    EXPECT_STREQ(state().inbuffer, "B.BIN");
    for (int test = 0; test < kTestCount; ++test) EXPECT_EQ(screens_.runs[test], 1);
    EXPECT_NE(fields().des1[0], 0);
    EXPECT_EQ(reports().size(), std::size_t{kTestCount});

    quarvel::install_test_screens(nullptr);
    state().finishedprogram = 0;
    for (int test = 0; test < kTestCount; ++test) {
        state().N = 1000;
        state().n = 8000;
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "8000");
        test_info(static_cast<TestId>(test)).operation(1, state().inputfilename);
    }
    const std::vector<std::string> blocks = reports();
    ASSERT_EQ(blocks.size(), 2u * kTestCount);
    // The keys reached the dialogs they were meant for.
    EXPECT_NE(blocks[3].find("Size of hand tested:            4"), std::string::npos);
    for (int test : {0, 5, 6}) EXPECT_NE(blocks[test].find("8000\n"), std::string::npos) << test;
    for (int test = 0; test < kTestCount; ++test)
        EXPECT_EQ(blocks[test], blocks[kTestCount + test])
            << test_info(static_cast<TestId>(test)).name;
}

}  // namespace

}  // namespace quarvel

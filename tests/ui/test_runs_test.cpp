// Interactive test runs driven by keys through the toolkit's screens: the
// report of each test equals its fast-track report, early ends close every
// window and leave the screen and the fields as they were, and the data-size
// dialog refuses what the file cannot give.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/kernels/sequence_complexity.h"
#include "engine/run_parameters.h"
#include "engine/test_operations.h"
#include "engine/test_table.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "state/result_fields.h"
#include "tests/engine/engine_fixture.h"
#include "tests/ui/ui_fixture.h"
#include "ui/data_size_dialog.h"
#include "ui/file_error_windows.h"
#include "ui/run_screens.h"
#include "ui/test_dialogs.h"

namespace quarvel {

namespace {

// The toolkit's screens, watched: the screen as it was when the time window
// opened, whether the time window opened, and an Esc pushed at the first bar
// step (after the poll at byte 0, so the run notices it at the next poll).
class WatchedScreens : public quarvel::RunScreens {
  public:
    void scrtest(TestId test) override {
        RunScreens::scrtest(test);
        test_screen = screen_now();
    }
    void opentimewindow() override {
        before_time_window = screen_now();
        time_window_opened = true;
        if (on_time_window) on_time_window();
        RunScreens::opentimewindow();
    }
    void cannotrun(const std::string& why) override {
        before_refusal = screen_now();
        RunScreens::cannotrun(why);
    }
    void show_progress(TestId test, int32_t step) override {
        if (esc_at_first_bar && bar_steps == 0) push_key(key::Esc);
        ++bar_steps;
        RunScreens::show_progress(test, step);
    }

    static std::vector<uint8_t> screen_now() {
        const SurfaceView v = surface_view();
        return std::vector<uint8_t>(v.pixels, v.pixels + v.width * v.height);
    }

    bool esc_at_first_bar = false;
    // The screen a run that ends early leaves: as it was when the time
    // window opened, with the bottom strip of the test screen, which the time
    // window paints over the dialog's key legend.
    std::vector<uint8_t> restored() const {
        std::vector<uint8_t> expected = before_time_window;
        const SurfaceView v = surface_view();
        for (int y = getmaxy() - 15; y <= getmaxy() - 2; ++y)
            for (int x = 5; x <= 634; ++x) expected[y * v.width + x] = test_screen[y * v.width + x];
        return expected;
    }

    std::function<void()> on_time_window;
    std::vector<uint8_t> test_screen, before_time_window, before_refusal;
    bool time_window_opened = false;
    int bar_steps = 0;
};

class TestRuns : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        use_run_setting();
        std::snprintf(state().outbuffer, sizeof state().outbuffer, "RESULT.DAT");
        state().outputfilename = state().outbuffer;
        quarvel::install_test_screens(&screens_);
    }
    void TearDown() override {
        quarvel::install_test_screens(nullptr);
        end_run_setting();
        UiTest::TearDown();
    }

    void data(std::size_t bytes) {
        write_file(
            "DATA.BIN",
            std::string(reinterpret_cast<const char*>(random_bytes(bytes, 9).data()), bytes));
        std::snprintf(state().inbuffer, sizeof state().inbuffer, "DATA.BIN");
        state().inputfilename = state().inbuffer;
        state().filesize = static_cast<int32_t>(bytes);
    }

    static void run(TestId test, int8_t fflag) {
        test_info(test).operation(fflag, state().inputfilename);
    }

    static bool slots_free() {
        return state().firstimage.empty() && state().secondimage.empty() &&
               state().thirdimage.empty() && state().fourthimage.empty() &&
               state().fifthimage.empty() && state().sixthimage.empty();
    }

    WatchedScreens screens_;
};

// The notices that wait for any key take an extended key whole: no scan code
// is left to be read as a key by the next wait.
TEST_F(TestRuns, AnyKeyNoticesTakeAnExtendedKeyWhole) {
    const std::function<void()> notices[] = {
        [] { quarvel::RunScreens().numericalmessage("a notice\n", true); },
        [] { quarvel::RunScreens().cannotrun("no run\n"); },
    };
    for (const auto& notice : notices) {
        type_keys("<F1>");
        notice();
        EXPECT_FALSE(kbhit());
    }
}

TEST_F(TestRuns, ProgressBarIsPlacedByEachTestsGeometry) {
    const struct {
        TestId test;
        int vga, step, right, top;
    } cases[] = {
        {TestId::Frequency, 1, 1, 70, 83},    {TestId::Frequency, 1, 10, 628, 83},
        {TestId::ChangePoint, 0, 5, 318, 43}, {TestId::Runs, 0, 11, 638, 43},
        {TestId::Universal, 1, 10, 248, 83},  {TestId::Universal, 0, 25, 608, 43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.test)) + " step " + std::to_string(c.step));
        open_screen(c.vga);
        cleardevice();
        setcolor(WHITE);
        setfillstyle(SOLID_FILL, RED);
        quarvel::RunScreens().show_progress(c.test, c.step);
        EXPECT_EQ(quarvel::progress_right(c.test, c.step), c.right);
        // The bar ends at its strip's right end, short of the page's frame.
        EXPECT_EQ(not_colour(8, c.top, getmaxx(), c.top + 4, BLACK), (c.right - 7) * 5);
        EXPECT_EQ(not_colour(0, c.top - 1, getmaxx(), c.top - 1, BLACK), 0);
        EXPECT_EQ(not_colour(0, c.top + 5, getmaxx(), c.top + 5, BLACK), 0);
        EXPECT_EQ(not_colour(0, c.top, 7, c.top + 4, BLACK), 0);
        EXPECT_EQ(not_colour(c.right + 1, c.top, getmaxx(), c.top + 4, BLACK), 0);
    }
}

// The keys that answer each test's dialogs: Space for the introduction,
// 8000 bits (the Poker test hands of 4 bits, the Universal test L = 3).
struct Scripted {
    TestId test;
    const char* keys;
};
const Scripted kScripted[] = {
    {TestId::Frequency, "<SPACE>8000<ENTER>"},
    {TestId::BinaryDerivative, "<SPACE>8000<ENTER>"},
    {TestId::ChangePoint, "<SPACE>8000<ENTER>"},
    {TestId::Poker, "<SPACE>8000<ENTER>4<ENTER>"},
    {TestId::Runs, "<SPACE>8000<ENTER>"},
    {TestId::SequenceComplexity, "<SPACE>8000<ENTER>"},
    {TestId::LinearComplexity, "<SPACE>8000<ENTER>"},
    {TestId::Universal, "<SPACE>3<ENTER>"},
};

TEST_F(TestRuns, ScriptedInteractiveRunReportsAsTheFastTrack) {
    for (const Scripted& s : kScripted) {
        SCOPED_TRACE(test_info(s.test).name);
        std::filesystem::remove("RESULT.DAT");
        data(3030);
        type_keys(s.keys);
        run(s.test, 0);
        EXPECT_FALSE(state().finishedprogram || state().returntomenu);
        EXPECT_TRUE(slots_free());
        EXPECT_STREQ(fields().str0, "0");
        EXPECT_FALSE(kbhit()) << "a key was left over";

        state().N = 1000;
        state().n = 8000;
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "8000");
        run(s.test, 1);
        const std::vector<std::string> blocks = reports();
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0], blocks[1]);
        EXPECT_NE(blocks[0].find(s.test == TestId::Universal ? "24240" : "8000"),
                  std::string::npos);
    }
}

TEST_F(TestRuns, EscAtTheFirstPollAfter125BytesRestoresScreenAndFields) {
    // The bar steps drawn up to the poll that notices the Esc: those before
    // byte 125 (Poker: hand 125), from the step the Esc was typed at.
    const struct {
        TestId test;
        int bar_steps;
    } cases[] = {{TestId::Frequency, 2},   {TestId::BinaryDerivative, 1},
                 {TestId::ChangePoint, 1}, {TestId::Poker, 4},
                 {TestId::Runs, 2},        {TestId::Universal, 1}};
    for (const auto& [test, bar_steps] : cases) {
        SCOPED_TRACE(test_info(test).name);
        data(3030);
        fields() = marked_fields();
        const ResultFields before = fields();
        screens_ = WatchedScreens();
        screens_.esc_at_first_bar = true;
        type_keys(test == TestId::Poker       ? "<SPACE>8000<ENTER>4<ENTER>"
                  : test == TestId::Universal ? "<SPACE>3<ENTER>"
                                              : "<SPACE>8000<ENTER>");
        run(test, 0);
        EXPECT_EQ(state().returntomenu, 1);
        EXPECT_EQ(screens_.bar_steps, bar_steps);
        EXPECT_TRUE(slots_free());
        EXPECT_EQ(changed(screens_.restored()).count, 0) << "screen not restored";
        // The introduction and the dialog left the test screen as it was but
        // for the dialog's key legend at the bottom.
        const Change dialogs = changed(screens_.test_screen, screens_.before_time_window);
        EXPECT_GE(dialogs.left, 190);
        EXPECT_LE(dialogs.right, 450);
        EXPECT_GE(dialogs.top, getmaxy() - 15);
        EXPECT_EQ(changed_fields(before, fields()), std::vector<std::string>{});
        EXPECT_TRUE(reports().empty());
        EXPECT_EQ(state().infile, nullptr);
        EXPECT_EQ(state().outfile, nullptr);
    }
}

TEST_F(TestRuns, ReferenceRunsPutTheTestScreenBack) {
    state().destest = 1;  // the Linear Complexity reference run draws its full message
    for (int code = 0; code < kTestCount; ++code) {
        const auto test = static_cast<TestId>(code);
        SCOPED_TRACE(test_info(test).name);
        data(3030);
        state().N = 1000;
        state().n = 8000;
        state().m = 4;
        state().blocksize = 3;
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "8000");
        scrtest(code);
        const std::vector<uint8_t> before = screen();
        test_info(test).reference();
        EXPECT_EQ(state().desmissing, 0);
        EXPECT_FALSE(state().returntomenu || state().finishedprogram);
        EXPECT_STRNE(fields().des2, "");
        EXPECT_TRUE(slots_free());
        EXPECT_EQ(changed(before).count, 0) << "screen not restored";
    }
}

TEST_F(TestRuns, AltXInTheDataSizeDialogEndsBeforeAnyWindowOrReading) {
    for (const Scripted& s : {Scripted{TestId::Frequency, "<SPACE>12<ALT-X>"},
                              Scripted{TestId::Poker, "<SPACE>8000<ENTER><ALT-X>"},
                              Scripted{TestId::Universal, "<SPACE><ALT-X>"}}) {
        SCOPED_TRACE(test_info(s.test).name);
        data(3030);
        fields() = marked_fields();
        const ResultFields before = fields();
        screens_ = WatchedScreens();
        type_keys(s.keys);
        run(s.test, 0);
        EXPECT_EQ(state().finishedprogram, 1);
        EXPECT_FALSE(screens_.time_window_opened);
        EXPECT_TRUE(slots_free());
        EXPECT_EQ(changed_fields(before, fields()), std::vector<std::string>{});
        EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
        state().finishedprogram = 0;
    }
}

TEST_F(TestRuns, UniversalDialogOffersOnlyTheLengthsTheFileHolds) {
    const struct {
        int32_t filesize;
        std::vector<int> offered;
    } sizes[] = {{3029, {}},
                 {3030, {3}},
                 {8079, {3}},
                 {8080, {3, 4}},
                 {1292799, {3, 4, 5, 6, 7, 8, 9}},
                 {1292800, {3, 4, 5, 6, 7, 8, 9, 10}}};
    for (const auto& s : sizes)
        EXPECT_EQ(quarvel::allowed_block_lengths(s.filesize), s.offered) << s.filesize;

    const struct {
        int32_t filesize;
        const char* keys;
        int16_t blocksize;
    } dialogs[] = {
        {3030, "3<ENTER>", 3},
        {3030, "2<ENTER><ENTER>", 3},  // refused: the least, 3, is offered
        {3030, "4<ENTER><ENTER>", 3},  // refused: the most, 3
        {1292799, "11<ENTER><ENTER>", 9},
        {1292800, "11<ENTER><ENTER>", 10},
        {1292800, "2<ENTER><BKSP>7<ENTER>", 7},
        {8080, "<F1><ESC>9<ENTER><F1><ESC><ENTER>", 4},  // help on both fields
        {3029, "", 0},                                   // nothing to offer: the test refuses
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(std::to_string(d.filesize) + " " + d.keys);
        state().filesize = d.filesize;
        state().blocksize = -1;
        type_keys(d.keys);
        getdatasize(7);
        EXPECT_EQ(state().blocksize, d.blocksize);
        EXPECT_TRUE(slots_free());
        EXPECT_FALSE(kbhit());
    }
}

TEST_F(TestRuns, DataSizeDialogRefusesWhatTheFileCannotGive) {
    const struct {
        const char* keys;
        int32_t n;
    } cases[] = {
        {"<ENTER>", 8000},  // the whole file
        {"0<ENTER>", 8000},
        {"5<ENTER>", 8},
        {"17<ENTER>", 16},
        {"8001<ENTER>", 8000},
        {"8008<ENTER><SPACE>4000<ENTER>", 4000},    // too large: asked again
        {"999999999999<SPACE>800<ENTER>", 800},     // digits past the field's 11
        {"4294967304<ENTER><SPACE><ENTER>", 8000},  // 2^32 + 8 does not wrap to 8
        {"<F1><ESC>4000<ENTER>", 4000},             // help on the field, then the entry goes on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        state().filesize = 1000;
        type_keys(c.keys);
        getdatasize(0);
        EXPECT_EQ(state().n, c.n);
        EXPECT_EQ(state().N, c.n / 8);
        EXPECT_TRUE(slots_free());
        EXPECT_FALSE(kbhit());
    }
    // Poker hand sizes outside 2-8 become 8.
    for (const char* keys : {"<ENTER>9<ENTER>", "<ENTER>1<ENTER>", "<ENTER><ENTER>"}) {
        state().filesize = 2000;
        state().m = 0;
        type_keys(keys);
        getdatasize(3);
        EXPECT_EQ(state().m, 8) << keys;
    }
}

TEST_F(TestRuns, PokerHandsTooFewForTheTestAreRefused) {
    // Hands of m bits need 5 m 2^m bits for 5 of each value: 10240 for 8,
    // 320 for 4, 40 for 2. Refused sizes are asked for again; a file too
    // short even for hands of 2 bits leaves the test.
    const struct {
        int32_t filesize;
        const char* keys;
        int32_t n;
        int m;
        int8_t returntomenu;
    } cases[] = {
        {1000, "<ENTER><ENTER><SPACE><ENTER>4<ENTER>", 8000, 4, 0},
        {1000, "80<ENTER>4<ENTER><SPACE>400<ENTER>4<ENTER>", 400, 4, 0},
        {2000, "<ENTER><ENTER>", 16000, 8, 0},
        {5, "<ENTER>2<ENTER>", 40, 2, 0},
        {1, "<ENTER><ENTER><SPACE>", 8, 8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        state().filesize = c.filesize;
        state().returntomenu = 0;
        type_keys(c.keys);
        getdatasize(3);
        EXPECT_EQ(state().n, c.n);
        EXPECT_EQ(state().m, c.m);
        EXPECT_EQ(state().returntomenu, c.returntomenu);
        EXPECT_TRUE(slots_free());
        EXPECT_FALSE(kbhit());
    }
}

TEST_F(TestRuns, FileShortenedAfterTheDialogIsRefusedWithoutReport) {
    data(3030);
    fields() = marked_fields();
    const ResultFields before = fields();
    screens_.on_time_window = [] { std::filesystem::resize_file("DATA.BIN", 10); };
    // The last key answers the line that says why the run cannot be made.
    type_keys("<SPACE>8000<ENTER><SPACE>");
    run(TestId::Frequency, 0);
    EXPECT_EQ(state().returntomenu, 1);
    EXPECT_TRUE(slots_free());
    EXPECT_FALSE(kbhit());
    EXPECT_EQ(changed_fields(before, fields()), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
}

// A run the file is too short for: a window under the heading says why and
// gives its area back; its key is read whole, so an Alt-X ends the program
// and the key after it is left for the next wait.
TEST_F(TestRuns, RefusalIsAWindowThatReadsWholeKeys) {
    for (int vga : {1, 0}) {
        SCOPED_TRACE(vga ? "640x480" : "640x350");
        open_screen(vga);
        scrtest(4);
        const std::vector<uint8_t> page = screen();
        openrunrefusedmessage("The data file SMALL.BIN holds fewer than 6 bytes\n");
        const Change drawn = changed(page);
        EXPECT_GT(drawn.count, 1000);
        EXPECT_GT(drawn.top, vga ? 80 : 40);
        EXPECT_LT(drawn.bottom, getmaxy() - 20);
        closerunrefusedmessage();
        EXPECT_EQ(changed(page).count, 0);

        data(5);
        state().finishedprogram = state().returntomenu = 0;
        type_keys("<SPACE>40<ENTER><ALT-X><ESC>");
        run(TestId::Runs, 0);
        EXPECT_EQ(state().finishedprogram, 1);
        EXPECT_EQ(state().returntomenu, 1);
        // Nothing of the reason is left on the heading.
        EXPECT_GT(changed(screens_.before_refusal).top, vga ? 80 : 40);
        EXPECT_TRUE(slots_free());
        ASSERT_TRUE(kbhit());
        EXPECT_EQ(getch(), key::Esc);
        EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
    }
}

TEST_F(TestRuns, EmptyDataFileIsRefusedWithoutReport) {
    for (TestId test : {TestId::Frequency, TestId::BinaryDerivative, TestId::ChangePoint,
                        TestId::Poker, TestId::Runs}) {
        SCOPED_TRACE(test_info(test).name);
        data(0);
        state().returntomenu = 0;
        // The dialog takes the whole file; the last key answers the refusal.
        type_keys(test == TestId::Poker ? "<SPACE><ENTER><ENTER><SPACE>" : "<SPACE><ENTER><SPACE>");
        run(test, 0);
        EXPECT_EQ(state().returntomenu, 1);
        EXPECT_TRUE(slots_free());
        EXPECT_FALSE(kbhit());
        EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
    }
}

TEST_F(TestRuns, MemoryLimitationWindowUnderLittleMemory) {
    // Memory for 4000 of the 8000 bits asked for.
    set_memory_override(SequenceComplexityParser::memory_needed(4000) + 500 + 5200);
    data(3030);
    type_keys("<SPACE>8000<ENTER><SPACE>");
    run(TestId::SequenceComplexity, 0);
    EXPECT_FALSE(state().returntomenu || state().finishedprogram);
    EXPECT_TRUE(slots_free());
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_LT(state().n, 8000);
    EXPECT_GE(state().n, 3900);
    char bits[64];
    std::snprintf(bits, sizeof bits, "Number of bits test: %10ld", static_cast<long>(state().n));
    EXPECT_NE(reports()[0].find(bits), std::string::npos);

    // Esc there abandons the run; the screen is as it was.
    std::filesystem::remove("RESULT.DAT");
    type_keys("<SPACE>8000<ENTER><ESC>");
    run(TestId::SequenceComplexity, 0);
    EXPECT_EQ(state().returntomenu, 1);
    EXPECT_TRUE(slots_free());
    EXPECT_FALSE(std::filesystem::exists("RESULT.DAT"));
}

TEST_F(TestRuns, MemoryLimitationWindowAnswersEachKey) {
    const struct {
        const char* keys;
        int8_t fflag;
        int8_t returntomenu, finishedprogram;
        bool message_drawn;  // Space in an interactive run draws the test message
    } cases[] = {
        {"x<ESC>", 0, 1, 0, false},
        {"<F1><SPACE>", 0, 0, 0, true},
        {"<SPACE>", 1, 0, 0, false},
        {"<ALT-X>", 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        state().returntomenu = state().finishedprogram = 0;
        patterned_screen();
        const std::vector<uint8_t> before = screen();
        state().n = 4000;
        type_keys(c.keys);
        EXPECT_EQ(memorylimitationmessage(c.fflag), 1);
        EXPECT_EQ(state().returntomenu, c.returntomenu);
        EXPECT_EQ(state().finishedprogram, c.finishedprogram);
        EXPECT_TRUE(state().thirdimage.empty());
        const Change change = changed(before);
        if (c.message_drawn) {
            EXPECT_GE(change.left, 140);
            EXPECT_LE(change.right, 500);
            EXPECT_GT(change.count, 0);
        } else {
            EXPECT_EQ(change.count, 0);
        }
    }
}

TEST_F(TestRuns, TimeDifferenceGivesSecondsAndWholeMinutes) {
    const struct {
        int32_t seconds;
        const char *str0, *str00;
    } cases[] = {{0, "0", ""}, {59, "59", ""}, {60, "60", "1"}, {125, "125", "2"}};
    for (const auto& c : cases) {
        state().time00 = 741476948;
        state().time11 = state().time00 + c.seconds;
        timedifference();
        EXPECT_STREQ(fields().str0, c.str0);
        EXPECT_STREQ(fields().str00, c.str00);
        EXPECT_EQ(state().tused, c.seconds);
    }
}

}  // namespace

}  // namespace quarvel

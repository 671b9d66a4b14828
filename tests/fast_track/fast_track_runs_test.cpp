// The runs over the listed files: the arrays they fill, a file that is gone
// by its turn, and each file's own size for the Universal test.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/run_settings.h"
#include "engine/test_table.h"
#include "fast_track/fast_track_common.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "state/result_fields.h"
#include "tests/fast_track/fast_track_fixture.h"

namespace quarvel {

namespace {

constexpr int kFrequency = 0, kRuns = 4, kSequence = 5, kLinear = 6, kUniversal = 7;

class FastTrackRunsTest : public FastTrackTest {
  protected:
    // Lists the files and ticks `tests`, each on `bits` bits.
    static void list(const std::vector<std::string>& files, std::initializer_list<int> tests,
                     int32_t bits) {
        state().testfilename = files;
        state().last_testresult_number = static_cast<int16_t>(files.size() - 1);
        for (int i : tests) {
            state().yesno[i] = 1;
            state().bits[i] = bits;
        }
    }

    // The runs file by file as the fast track makes them; `before(k)` runs
    // before file k's turn, `after(k)` after it.
    template <class Before, class After>
    static void run_files(Before before, After after) {
        initialise_arrays();
        for (int k = 0; k <= state().last_testresult_number; ++k) {
            before(k);
            std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s",
                          state().testfilename[k].c_str());
            state().inputfilename = state().inbuffer;
            process_tests(static_cast<uint8_t>(k));
            after(k);
        }
    }

    // Pixels of `colour` in row `row`'s result cell (640x480).
    static int result_pixels(int row, int colour) {
        int count = 0;
        for (int y = 145 + 30 * row; y < 172 + 30 * row; ++y)
            for (int x = 466; x <= 600; ++x) count += at(x, y) == colour;
        return count;
    }

    // The probability (or, for the Sequence Complexity test, the complexity)
    // of a run of test `test` on `file` (4000 bytes) by itself.
    static double alone(int test, const std::string& file, int32_t bits) {
        state().filesize = 4000;
        state().n = bits;
        state().N = bits / 8;
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "%d", bits);
        std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s", file.c_str());
        state().inputfilename = state().inbuffer;
        test_info(static_cast<TestId>(test)).operation(1, state().inbuffer);
        return test == kSequence ? fields().cx_count : fields().ta_pr;
    }
};

// Each ticked test's array holds one entry per file that gave its data, in
// the order of the list; a file deleted or shortened since it was listed
// shows "data missing" in its rows and adds nothing; the others go on.
TEST_F(FastTrackRunsTest, ArraysHoldTheResultsOfTheFilesThatGaveTheirData) {
    use_vga_colour();
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "deleted" : "shortened");
        fresh_state();
        data_file("A.BIN", 4000, 6);
        data_file("B.BIN", 4000, 7);
        std::filesystem::remove("RESULT.DAT");
        list({"DATA.BIN", "A.BIN", "B.BIN"}, {kFrequency, kRuns, kSequence}, 8000);
        int missing = 0, shown = 0;
        play("", [&] {
            run_files(
                [&](int k) {
                    if (k != 1) return;
                    if (deleted)
                        std::filesystem::remove("A.BIN");
                    else
                        data_file("A.BIN", 999, 6);
                },
                [&](int k) {
                    for (int i : {kFrequency, kRuns, kSequence}) {
                        const int red = result_pixels(i, LIGHTRED);
                        const int cyan = result_pixels(i, LIGHTCYAN);
                        (k == 1 ? missing : shown) +=
                            k == 1 ? red > 0 && cyan == 0 : cyan > 0 && red == 0;
                    }
                    EXPECT_FALSE(state().returntomenu);
                });
        });
        EXPECT_EQ(missing, 3);
        EXPECT_EQ(shown, 6);
        EXPECT_EQ(reports().size(), 6u);
        const std::vector<float> fr = state().fr, rn = state().rn;
        const std::vector<int32_t> sc = state().sc;
        EXPECT_TRUE(state().bn.empty() && state().pk.empty() && state().un.empty());
        ASSERT_EQ(fr.size(), 2u);
        ASSERT_EQ(rn.size(), 2u);
        ASSERT_EQ(sc.size(), 2u);
        for (const auto& [k, file] : {std::pair<int, const char*>{0, "DATA.BIN"}, {1, "B.BIN"}}) {
            EXPECT_FLOAT_EQ(fr[k], alone(kFrequency, file, 8000));
            EXPECT_FLOAT_EQ(rn[k], alone(kRuns, file, 8000));
            EXPECT_EQ(sc[k], alone(kSequence, file, 8000));
        }
        finalise_arrays();
        EXPECT_TRUE(state().fr.empty() && state().rn.empty() && state().sc.empty());
    }
}

// Esc skips the test running: its row says it stopped and its array gets
// nothing from that file, while the file's other tests and the next file run.
TEST_F(FastTrackRunsTest, EscSkipsOnlyTheTestRunning) {
    data_file("A.BIN", 4000, 6);
    list({"DATA.BIN", "A.BIN"}, {kFrequency, kRuns}, 32000);
    // Esc as the first run, the Frequency test on DATA.BIN, reads.
    bool typed = false;
    run_settings().progress = [&typed](double) {
        if (!typed) push_key(key::Esc);
        typed = true;
    };
    play("", [&] {
        run_files([](int) {},
                  [](int k) {
                      if (k == 0) {
                          EXPECT_EQ(result_pixels(kFrequency, LIGHTCYAN), 0);
                      }
                      EXPECT_FALSE(state().returntomenu);
                  });
    });
    run_settings().progress = nullptr;
    EXPECT_EQ(reports().size(), 3u);
    EXPECT_EQ(state().fr.size(), 1u);
    EXPECT_EQ(state().rn.size(), 2u);
    EXPECT_FLOAT_EQ(state().fr[0], alone(kFrequency, "A.BIN", 32000));
}

// Too little memory for the complexity tests: the Sequence Complexity row
// says so, the Linear Complexity row shows the bits the memory window named
// and the other files take as many; every row's text stays in its cells.
TEST_F(FastTrackRunsTest, MemoryLimitedComplexityRowsSayWhatRan) {
    use_vga_colour();  // the rows are read at their 640x480 places by their colours
    data_file("A.BIN", 4000, 6);
    list({"DATA.BIN", "A.BIN"}, {kFrequency, kUniversal}, 8000);
    list({"DATA.BIN", "A.BIN"}, {kSequence, kLinear}, 1000);
    state().blocksize = 3;
    set_memory_override(700);
    // The pixels of `area` now.
    auto pixels = [](const Rect& area) {
        std::vector<int> p;
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x) p.push_back(at(x, y));
        return p;
    };
    // Between the status and result columns, and right of the results.
    const Rect gaps[] = {{441, 144, 465, 384}, {601, 144, 606, 384}};
    const Rect universal_status{366, 354, 440, 384}, linear_bits{174, 324, 297, 354};
    // Space answers the memory window of the first file's Linear Complexity run.
    play("<SPACE>", [&] {
        const std::vector<int> page[] = {pixels(gaps[0]), pixels(gaps[1])};
        run_files([](int) {},
                  [&](int k) {
                      SCOPED_TRACE(k);
                      EXPECT_GT(result_pixels(kSequence, LIGHTRED), 0);
                      EXPECT_EQ(state().bits[kLinear], 632);
                      EXPECT_EQ(pixels(gaps[0]), page[0]);
                      EXPECT_EQ(pixels(gaps[1]), page[1]);
                      // The Universal test's status, "done", in yellow.
                      const Rect& u = universal_status;
                      const int cell = (u.width() + 1) * (u.height() + 1);
                      const int yellow =
                          cell - not_colour(u.left, u.top, u.right, u.bottom, YELLOW);
                      EXPECT_GT(yellow, 0);
                      EXPECT_EQ(not_colour(u.left, u.top, u.right, u.bottom, BLACK), yellow);
                      // The bits cell reads 632.
                      const std::vector<int> shown = pixels(linear_bits);
                      fast_track::draw_bits(kLinear, "632");
                      EXPECT_EQ(pixels(linear_bits), shown);
                  });
    });
    set_memory_override(int64_t{1} << 30);
    EXPECT_TRUE(state().sc.empty());
    EXPECT_EQ(state().lc.size(), 2u);
}

// The Universal test reads each file whole, whatever the smallest file; the
// data file's size is put back afterwards. One file alone fills no array.
TEST_F(FastTrackRunsTest, UniversalRunsUseTheSizeOfTheFileTheyTest) {
    use_vga_colour();
    data_file("BIG.BIN", 20000, 8);
    state().filesize = 4000;
    state().blocksize = 3;
    list({"DATA.BIN", "BIG.BIN"}, {kUniversal}, 32000);
    std::vector<int32_t> bits;
    play("", [&] { run_files([](int) {}, [&](int) { bits.push_back(state().current_bitsize); }); });
    EXPECT_EQ(bits, (std::vector<int32_t>{31998, 159999}));
    EXPECT_EQ(state().filesize, 4000);
    EXPECT_EQ(state().un.size(), 2u);

    finalise_arrays();
    list({"DATA.BIN"}, {kUniversal}, 32000);
    play("", [&] { run_files([](int) {}, [](int) {}); });
    EXPECT_TRUE(state().un.empty());
    EXPECT_GT(result_pixels(kUniversal, LIGHTCYAN), 0);
}

}  // namespace

}  // namespace quarvel

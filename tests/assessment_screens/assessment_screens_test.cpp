// The repeated-tests assessment on screen, driven headless with key scripts:
// which comments the counts call for, which picture Fisher's check uses, the
// fast track's test chooser, the complexity view, and agreement with
// quarvel-batch --assess-from on the same probabilities.
#include "assessment_screens/assessment_screens.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assessment/assessment.h"
#include "assessment_screens/assessment_windows.h"
#include "assessment_screens/complexity_collection.h"
#include "engine/test_table.h"
#include "platform/graphics.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/snapshots.h"
#include "platform/surface.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "tests/program_end_capture.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {
namespace {

namespace fs = std::filesystem;

// n probabilities of 0.5 with `low` values in front.
std::vector<float> with_low(int n, std::vector<float> low) {
    low.resize(n, 0.5f);
    return low;
}

// (k - 0.5) / n for k = 1 ... n: evenly spread over (0, 1).
std::vector<float> even(int n) {
    std::vector<float> p;
    for (int k = 1; k <= n; ++k) p.push_back((k - 0.5f) / n);
    return p;
}

class AssessmentScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_state();
        reset_keyboard();
        current_assessment = Assessment{};
        int driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");
    }
    void TearDown() override { closegraph(); }

    void keys(const char* script) {
        std::vector<ScriptKey> k;
        std::string error;
        ASSERT_TRUE(parse_key_script(script, &k, &error)) << error;
        set_key_script(k);
    }

    // The retrieval's call on `rs` for the Frequency test with `script`.
    void retrieved(const std::vector<float>& rs, const char* script) {
        state().rs = rs;
        state().last_testresult_number = static_cast<int16_t>(rs.size() - 1);
        state().bits[0] = 8000;
        keys(script);
        dorepeatedtestsassessment(0, 0);
    }
};

TEST_F(AssessmentScreens, CommentsFollowTheCounts) {
    struct Case {
        const char* what;
        std::vector<float> rs;
        int sample, proportion, count05;
    };
    const Case cases[] = {
        {"10, two below 0.05", with_low(10, {0.01f, 0.04f}), 0, 0, 2},
        {"10, one below 0.05", with_low(10, {0.04f}), -1, 0, 1},
        {"50, three below 0.05", with_low(50, {0.001f, 0.02f, 0.03f}), 1, 0, 3},
        {"proportions 0.04 0.02 0", with_low(50, {0.005f, 0.04f}), 1, 1, 2},
        {"proportions 0.04 0 0", with_low(50, {0.02f, 0.04f}), 1, 3, 2},
        {"exactly 0.05 is not below", with_low(10, {0.05f, 0.05f}), -1, 3, 0},
        {"1000 results, two below", with_low(1000, {0.01f, 0.02f}), -1, 3, 2},
    };
    for (const Case& c : cases) {
        const Assessment a = assess(c.rs, FisherTail::Precise);
        EXPECT_EQ(sample_size_comment(a), c.sample) << c.what;
        EXPECT_EQ(proportion_comment(a), c.proportion) << c.what;
        EXPECT_EQ(a.count05, c.count05) << c.what;
    }
}

TEST_F(AssessmentScreens, MenuEndsWithEscOrAltXAndEntriesComeBack) {
    retrieved(with_low(10, {0.01f, 0.04f}), "<ENTER><ESC><F1><ESC><DOWN><ENTER><ESC><ESC>");
    EXPECT_EQ(state().returntomenu, 1);
    EXPECT_EQ(state().finishedprogram, 0);
    EXPECT_EQ(current_assessment.count05, 2);
    EXPECT_EQ(current_assessment.N, 10);
    // Every window put its area back.
    EXPECT_TRUE(state().firstimage.empty() && state().secondimage.empty() &&
                state().thirdimage.empty());

    reset_keyboard();
    retrieved(even(10), "<ENTER><ALT-X>");
    EXPECT_EQ(state().finishedprogram, 1);
}

// At 640x350 the comments would cover the counts: the counts wait alone
// first, Space brings the comments, Esc leaves without them.
TEST_F(AssessmentScreens, SmallLayoutShowsTheCommentsOnTheSpaceBar) {
    const fs::path dir = fs::temp_directory_path() / ("assessment-350-" + std::to_string(getpid()));
    // The screens of the waits, in order.
    auto screens = [&](const char* script) {
        fs::remove_all(dir);
        closegraph();
        state().vgascreen = 0;
        int driver = EGA, mode = EGAHI;
        initgraph(&driver, &mode, "");
        reset_keyboard();
        std::string error;
        EXPECT_TRUE(set_snapshot_directory(dir.string(), &error)) << error;
        state().returntomenu = state().finishedprogram = 0;
        retrieved(with_low(10, {0.01f, 0.04f}), script);
        set_snapshot_directory("", nullptr);
        std::vector<std::string> shots;
        for (int i = 1;; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "snap%04d.png", i);
            std::ifstream in(dir / name, std::ios::binary);
            if (!in) break;
            std::ostringstream bytes;
            bytes << in.rdbuf();
            shots.push_back(bytes.str());
        }
        return shots;
    };
    // The menu, the counts, the menu again.
    const std::vector<std::string> plain = screens("<ENTER><ESC><ESC>");
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(state().returntomenu, 1);
    // The counts, then the comments over them after Space.
    const std::vector<std::string> commented = screens("<ENTER><SPACE><ESC><ESC>");
    ASSERT_EQ(commented.size(), 4u);
    EXPECT_EQ(commented[1], plain[1]);
    EXPECT_NE(commented[2], commented[1]);
    EXPECT_TRUE(state().firstimage.empty() && state().secondimage.empty() &&
                state().thirdimage.empty());
    screens("<ENTER><ALT-X>");
    EXPECT_EQ(state().finishedprogram, 1);
    fs::remove_all(dir);
}

TEST_F(AssessmentScreens, FisherCheckPicksItsPictureByTwoN) {
    // 50 results (2N = 100): the chi-square picture; 51: the normal one,
    // which takes 2L rounded and the chi-square tail as its texts, with n
    // set to N only for the picture.
    for (int n : {50, 51}) {
        reset_state();
        reset_keyboard();
        state().n = 12345;
        retrieved(even(n), "<DOWN><ENTER><ESC><ESC>");
        const Assessment& a = current_assessment;
        EXPECT_EQ(fields().chinu, 2 * n);
        EXPECT_FLOAT_EQ(fields().chichi, static_cast<float>(a.L));
        EXPECT_NEAR(a.L, 2 * n, 0.1 * n);
        EXPECT_NEAR(fields().chiprob, 0.5, 0.15);
        EXPECT_GT(fields().chiprob, 0.01f);  // the verdict: lines 7 and 8
        EXPECT_EQ(state().n, 12345);
        if (n == 50) {
            EXPECT_STREQ(fields().str4, "");
        } else {
            EXPECT_EQ(std::atol(fields().str4), std::lround(2 * a.L));
            EXPECT_NEAR(std::atof(fields().str6), a.chiprob, 0.0005);
        }
    }
}

TEST_F(AssessmentScreens, FisherCheckRejectsCrowdedSmallProbabilities) {
    retrieved(std::vector<float>(60, 0.001f), "<DOWN><ENTER><ESC><ESC>");
    EXPECT_NEAR(current_assessment.L, 13.8155 * 60, 0.01);
    EXPECT_LT(fields().chiprob, 0.01f);  // lines 9 and 10
    // A probability of 0 counts as 1e-7, and a tail beyond double's range is 0,
    // written as below what a double holds.
    EXPECT_NEAR(calculateL({0.0f}), -2 * std::log(1e-7), 1e-9);
    retrieved(std::vector<float>(5000, 0.0f), "<DOWN><ENTER><ESC><ESC>");
    EXPECT_EQ(fields().chiprob, 0.0f);
    EXPECT_STREQ(fields().str6, "< 1e-300");
}

TEST_F(AssessmentScreens, FastTrackShowsTheChosenTicked) {
    state().yesno[0] = state().yesno[3] = 1;
    state().fr = even(8);
    state().pk = with_low(12, {0.0005f, 0.002f, 0.03f});
    state().bits[0] = state().bits[3] = 8000;
    state().m = 4;
    // Entry 0 on the Poker test (the chooser's second item), then Fisher's
    // check on the Frequency test.
    keys("<ENTER><DOWN><ENTER><ESC><DOWN><ENTER><ENTER><ESC><ESC>");
    dorepeatedtestsassessment(0, 1);
    EXPECT_EQ(state().returntomenu, 1);
    EXPECT_EQ(current_assessment.N, 8);
    EXPECT_EQ(fields().chinu, 16);
    EXPECT_EQ(state().rs, state().fr);

    reset_keyboard();
    keys("<ENTER><DOWN><ENTER><ESC><ESC>");
    dorepeatedtestsassessment(0, 1);
    EXPECT_EQ(current_assessment.N, 12);
    EXPECT_EQ(current_assessment.count001, 1);
    EXPECT_EQ(current_assessment.count01, 2);
    EXPECT_STREQ(state().resultstestname, "Poker test");
    // Esc in the chooser ends the assessment.
    reset_keyboard();
    keys("<ENTER><ESC>");
    dorepeatedtestsassessment(0, 1);
    EXPECT_EQ(state().returntomenu, 1);
}

TEST_F(AssessmentScreens, ComplexitiesAgainstThresholdAndExpectedValue) {
    fields().avglc = 77;
    state().n = 99;
    const ComplexitySummary s = summarise_complexities({600, 617, 618, 700}, 8000);
    EXPECT_NEAR(s.threshold, 617.0, 0.05);
    EXPECT_EQ(s.expected, 684);
    EXPECT_EQ(s.below, 2);
    EXPECT_EQ(s.lowest, 600);
    EXPECT_EQ(s.highest, 700);
    // The last run's fields are left as they were.
    EXPECT_EQ(fields().avglc, 77);
    EXPECT_EQ(state().n, 99);

    // Both entries show the same view; nothing of a probability is made up.
    state().sc = {600, 700, 690};
    state().bits[5] = 8000;
    fields().chiprob = 0.25f;
    keys("<ENTER><ESC><DOWN><ENTER><ESC><ESC>");
    dorepeatedtestsassessment(5, 0);
    EXPECT_EQ(state().returntomenu, 1);
    EXPECT_EQ(current_assessment.N, 3);
    EXPECT_EQ(fields().chiprob, 0.25f);
}

TEST_F(AssessmentScreens, NoResultsIsSaidNotDividedBy) {
    fields().chiprob = 0.25f;
    retrieved({}, "<ENTER><ESC><DOWN><ENTER><ESC><ESC>");
    EXPECT_EQ(state().returntomenu, 1);
    EXPECT_EQ(current_assessment.N, 0);
    EXPECT_EQ(current_assessment.prop05, 0.0f);
    EXPECT_EQ(fields().chiprob, 0.25f);  // no Fisher's check of nothing
    state().sc.clear();
    keys("<ENTER><ESC><ESC>");
    dorepeatedtestsassessment(5, 0);
    EXPECT_EQ(state().returntomenu, 1);
}

// The page drawn on blue, as the program draws it: every window of the
// counts, Fisher's check and the complexity view gives the page's own
// background back when it closes, in both layouts.
TEST_F(AssessmentScreens, ClosedWindowsGiveThePageItsBackground) {
    const struct {
        const char* what;
        int8_t test;
        const char* keys;
    } scenes[] = {
        {"counts", 0, "<ENTER><ESC><ENTER><ESC><ESC>"},
        {"fisher", 0, "<DOWN><ENTER><ESC><DOWN><ENTER><ESC><ESC>"},
        {"complexity", 5, "<ENTER><ESC><DOWN><ENTER><ESC><ESC>"},
    };
    for (int vga : {1, 0}) {
        for (const auto& scene : scenes) {
            SCOPED_TRACE(std::string(scene.what) + (vga ? " 640x480" : " 640x350"));
            closegraph();
            reset_state();
            reset_keyboard();
            state().vgascreen = static_cast<int8_t>(vga);
            state().prettycolors = 1;  // the page is blue in colour
            int driver = vga ? VGA : EGA, mode = vga ? VGAHI : EGAHI;
            initgraph(&driver, &mode, "");
            setbkcolor(BLUE);
            scrtest(10);
            const SurfaceView v = surface_view();
            const std::vector<uint8_t> page(v.pixels, v.pixels + v.width * v.height);
            state().rs = with_low(20, {0.01f});
            state().last_testresult_number = 19;
            state().sc = {600, 700, 690};
            state().bits[scene.test] = 8000;
            keys(scene.keys);
            dorepeatedtestsassessment(scene.test, 0);
            int blackened = 0;
            for (std::size_t k = 0; k < page.size(); ++k)
                blackened += page[k] == BLUE && v.pixels[k] == BLACK;
            EXPECT_EQ(blackened, 0);
        }
    }
}

// The comments leave what they comment on in view: the sample-size comment
// the data size and N, Fisher's verdict the header naming the test.
TEST_F(AssessmentScreens, CommentsKeepOffTheWindowsTheyAreAbout) {
    state().rs = with_low(10, {0.01f, 0.04f});
    state().bits[0] = 8000;
    std::snprintf(state().resultstestname, sizeof state().resultstestname, "Frequency test");
    const struct {
        const char* what;
        void (*under)();
        Rect kept;
        void (*open)();
        void (*close)();
    } cases[] = {
        {"sample size",
         [] { display_N_and_n(0, 0); },
         {50, 110, 589, 182},
         [] { displaycomment0(0, 0); },
         cleardisplaycomment0},
        {"verdict", [] { doheader(0); }, {10, 45, 629, 75}, displaycomment2, cleardisplaycomment2},
    };
    for (int vga : {1, 0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (vga ? " 640x480" : " 640x350"));
            closegraph();
            state().vgascreen = static_cast<int8_t>(vga);
            int driver = vga ? VGA : EGA, mode = vga ? VGAHI : EGAHI;
            initgraph(&driver, &mode, "");
            current_assessment = assess(state().rs, FisherTail::Precise);
            c.under();
            const auto kept = [&c] {
                std::vector<int> p;
                for (int y = c.kept.top; y <= c.kept.bottom; ++y)
                    for (int x = c.kept.left; x <= c.kept.right; ++x) p.push_back(getpixel(x, y));
                return p;
            };
            const std::vector<int> before = kept();
            c.open();
            EXPECT_EQ(kept(), before);
            c.close();
            clearheader();
        }
    }
}

// The header's pixels with `cipher` as the last cipher chosen.
std::vector<int> header_pixels(int8_t fflag, const char* cipher) {
    std::snprintf(state().pastresultsfilename, sizeof state().pastresultsfilename, "%s", cipher);
    std::snprintf(state().resultstestname, sizeof state().resultstestname, "Runs test");
    doheader(fflag);
    std::vector<int> pixels;
    for (int y = 45; y <= 75; ++y)
        for (int x = 10; x <= 629; ++x) pixels.push_back(getpixel(x, y));
    clearheader();
    return pixels;
}

TEST_F(AssessmentScreens, FastTrackHeaderShowsNoCipher) {
    EXPECT_EQ(header_pixels(1, "DES"), header_pixels(1, ""));
    EXPECT_NE(header_pixels(0, "DES"), header_pixels(0, ""));
}

TEST_F(AssessmentScreens, WindowWithoutMemoryEndsTheProgramNamingIt) {
    limit_slot_memory(0);
    keys("<ENTER>");
    state().rs = even(4);
    const auto end = program_end_of([] { dorepeatedtestsassessment(0, 0); });
    limit_slot_memory(std::nullopt);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->line(), "Not enough memory for firstimage(doheader) storage\n");
}

// The figures on screen equal those quarvel-batch prints for the same runs.
TEST_F(AssessmentScreens, FiguresEqualTheCommandLine) {
    const fs::path dir = fs::temp_directory_path() / ("assess_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::vector<float> rs = {0.0123f, 0.5f,   0.97f,  0.004f, 0.31f, 0.0009f, 0.77f,
                                   0.049f,  0.05f,  0.66f,  0.21f,  0.88f, 0.43f,   0.002f,
                                   0.59f,   0.123f, 0.301f, 0.999f, 0.07f, 0.35f,   0.28f};
    {
        std::ofstream runs(dir / "runs.json");
        for (std::size_t k = 0; k < rs.size(); ++k)
            runs << "{\"file\":\"F" << k << ".BIN\",\"test\":\"frequency\",\"bits_tested\":8000,"
                 << "\"statistic\":{\"name\":\"ones\",\"value\":4000},\"probability\":"
                 << static_cast<double>(rs[k]) << "}\n";
    }
    const fs::path out = dir / "out.txt";
    const std::string command = "'" QUARVEL_BATCH "' --assess-from '" +
                                (dir / "runs.json").string() + "' >'" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);

    retrieved(rs, "<ENTER><ESC><DOWN><ENTER><ESC><ESC>");
    const Assessment& a = current_assessment;
    char expected[300];
    std::snprintf(expected, sizeof expected,
                  "frequency: N = %d; below 0.05: %d (%.3g), below 0.01: %d (%.3g), below 0.001: "
                  "%d (%.3g); Fisher L = %.6g, %d degrees of freedom, probability %.3g",
                  a.N, a.count05, a.prop05, a.count01, a.prop01, a.count001, a.prop001, a.L,
                  fields().chinu, a.chiprob);
    EXPECT_NE(printed.find(expected), std::string::npos) << printed << "\n" << expected;
    // The pictures draw these.
    EXPECT_EQ(fields().chiprob, static_cast<float>(a.chiprob));
    EXPECT_EQ(fields().chichi, static_cast<float>(a.L));
}

}  // namespace
}  // namespace quarvel

namespace quarvel {
namespace {

TEST_F(AssessmentScreens, FastTrackUniversalSizeIsTheBitsOfWholeBlocksTested) {
    // A 40 000-byte smallest file has 320 000 bits: in blocks of 7, 319 998
    // are tested; in blocks of 8, all of them. The pixels compared are colour ones.
    state().prettycolors = 1;
    read_message_file(17);
    const std::string at_least = message_line(8);
    for (const auto& [L, bits] : {std::pair{7, "319998"}, std::pair{8, "320000"}}) {
        SCOPED_TRACE(L);
        state().smallestfilesize = 40000;
        state().blocksize = static_cast<int16_t>(L);
        display_N_and_n(static_cast<int16_t>(TestId::Universal), 1);
        // The size's row right of its label (the window's top is 85), and the
        // same row with only the expected text drawn.
        const Rect row{440, 85 + 12, 585, 85 + 32};
        std::vector<int> shown;
        for (int y = row.top; y <= row.bottom; ++y)
            for (int x = row.left; x <= row.right; ++x) shown.push_back(getpixel(x, y));
        clear_area(row);
        setcolor(LIGHTCYAN);
        small_font(3, 2);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        outtextxy(450, 85 + 15, (at_least + " " + bits).c_str());
        std::size_t k = 0, differing = 0;
        for (int y = row.top; y <= row.bottom; ++y)
            for (int x = row.left; x <= row.right; ++x) differing += getpixel(x, y) != shown[k++];
        EXPECT_EQ(differing, 0u);
    }
}

}  // namespace
}  // namespace quarvel

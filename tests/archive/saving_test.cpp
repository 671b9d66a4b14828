#include "archive/saving.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "archive/archive_files.h"
#include "archive/records.h"
#include "archive/save_windows.h"
#include "engine/test_operations.h"
#include "platform/clock.h"
#include "tests/archive/archive_fixture.h"
#include "ui/test_dialogs.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kNames = "cphnames.rst";
const std::string kFreq1 = "DATA1.BIN 80000 0.4716548 12/05/97\n";

int tones_of(unsigned frequency) {
    int count = 0;
    for (const Tone& t : recorded_tones()) count += t.frequency == frequency;
    return count;
}

// The result menu's legend, counted.
int legend_draws = 0, legend_clears = 0;

class Saving : public ArchiveTest {
  protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        legend_draws = legend_clears = 0;
        quarvel::set_menu_legend({[] { ++legend_draws; }, [] { ++legend_clears; }});
    }
    void TearDown() override {
        quarvel::set_menu_legend({});
        ArchiveTest::TearDown();
    }

    // Saves the result of `test` with the keys typed.
    void save(TestId test, const std::string& keys) {
        type_keys(keys);
        saveresults(static_cast<int16_t>(test));
    }
};

TEST_F(Saving, FirstSaveCreatesTheListHeadingAndRecord) {
    result("DATA1.BIN", 80000, 0.4716548f, "12/05/97");
    save(TestId::Frequency, "aes<ENTER>");
    EXPECT_EQ(read(kNames), "AES 0\n");
    EXPECT_EQ(read("FREQ_0.RST"), "#Quarvel archive: AES\n" + kFreq1);
    EXPECT_FALSE(state().returntomenu || state().finishedprogram);
    EXPECT_FALSE(keys_left());
}

TEST_F(Saving, NewCipherAfterListedOnesGetsTheNextIndex) {
    write_file(kNames, "DES 0\nSERPENT 1\n");
    write_file("FREQ_2.RST", "");  // left empty by hand: still takes the heading
    result("DATA1.BIN", 80000, 0.4716548f, "12/05/97");
    save(TestId::Frequency, "<DOWN><DOWN><ENTER>AES<ENTER>");
    EXPECT_EQ(read(kNames), "DES 0\nSERPENT 1\nAES 2\n");
    EXPECT_EQ(read("FREQ_2.RST"), "#Quarvel archive: AES\n" + kFreq1);
    EXPECT_EQ(state().current_ciphername_selection, 2);
    EXPECT_EQ(tones_of(440), 0);
}

TEST_F(Saving, EmptyNameIsDefaultAndTypedAgainIsTheSameCipher) {
    result("DATA1.BIN", 80000, 0.4716548f, "12/05/97");
    save(TestId::Frequency, "<ENTER>");
    EXPECT_EQ(read(kNames), "default 0\n");
    EXPECT_EQ(read("FREQ_0.RST"), "#Quarvel archive: default\n" + kFreq1);

    // Listed names typed again, "default" by an empty name: a tone, and the
    // result goes to that cipher's files.
    write_file(kNames, "default 0\nAES 1\n");
    result("DATA2.BIN", 8000, 0.5f, "13/05/97");
    save(TestId::Frequency, "<DOWN><DOWN><ENTER><ENTER>");
    save(TestId::Runs, "<DOWN><DOWN><ENTER>AES<ENTER>");
    EXPECT_EQ(read(kNames), "default 0\nAES 1\n");
    EXPECT_EQ(read("FREQ_0.RST"),
              "#Quarvel archive: default\n" + kFreq1 + "DATA2.BIN 8000 0.5000000 13/05/97\n");
    EXPECT_EQ(read("RUNS_1.RST"), "#Quarvel archive: AES\nDATA2.BIN 8000 0.5000000 13/05/97\n");
    EXPECT_EQ(tones_of(440), 2);
}

TEST_F(Saving, KnownCipherGetsAHeadingOnlyInANewFile) {
    write_file(kNames, "DES 0\nAES 1\n");
    write_file("FREQ_1.RST", "#Quarvel archive: AES\n" + kFreq1);
    result("DATA2.BIN", 16000, 0.03125f, "13/05/97", 4);
    save(TestId::Frequency, "<DOWN><ENTER>");
    save(TestId::Poker, "<UP><DOWN><ENTER>");
    EXPECT_EQ(read("FREQ_1.RST"),
              "#Quarvel archive: AES\n" + kFreq1 + "DATA2.BIN 16000 0.0312500 13/05/97\n");
    EXPECT_EQ(read("POKR_1.RST"), "#Quarvel archive: AES\nDATA2.BIN 16000 0.0312500 13/05/97 4\n");
    EXPECT_EQ(read(kNames), "DES 0\nAES 1\n");
}

TEST_F(Saving, SequenceComplexityRecordHasAWholeNumber) {
    write_file(kNames, "DES 0\nAES 1\n");
    result("DATA1.BIN", 1000, 0.25f, "12/05/97", 0, 231);
    save(TestId::SequenceComplexity, "<UP><ENTER>");
    EXPECT_EQ(read("SQCX_0.RST"), "#Quarvel archive: DES\nDATA1.BIN 1000 231 12/05/97\n");
}

// The same data file and size recorded already: the window, then N keeps the
// file as it was and Y adds the record again. Another size is no duplicate
// and leaves the N typed for the window unread.
TEST_F(Saving, DuplicateCheckByFileSizeAndHandOrBlockSize) {
    const struct {
        TestId test;
        const char* earlier;
        const char* file;
        int32_t n;
        int16_t size;
        bool duplicate;
    } cases[] = {
        {TestId::Frequency, "DATA1.BIN 80000 0.1000000 01/02/96", "DATA1.BIN", 80000, 0, true},
        {TestId::Frequency, "DATA1.BIN 80000 0.1000000 01/02/96", "DATA1.BIN", 16000, 0, false},
        {TestId::Frequency, "DATA1.BIN 80000 0.1000000 01/02/96", "DATA2.BIN", 80000, 0, false},
        {TestId::Poker, "DATA1.BIN 80000 0.1000000 01/02/96 4", "DATA1.BIN", 80000, 4, true},
        {TestId::Poker, "DATA1.BIN 80000 0.1000000 01/02/96 4", "DATA1.BIN", 80000, 8, false},
        {TestId::Universal, "DATA1.BIN 80000 0.1000000 01/02/96 6", "DATA1.BIN", 80000, 6, true},
        {TestId::Universal, "DATA1.BIN 80000 0.1000000 01/02/96 6", "DATA1.BIN", 80000, 7, false},
        {TestId::SequenceComplexity, "DATA1.BIN 80000 231 01/02/96", "DATA1.BIN", 80000, 0, true},
        {TestId::Frequency, "# DATA1.BIN 80000 0.1 01/02/96", "DATA1.BIN", 80000, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.earlier + std::string(" against ") + c.file + " " + std::to_string(c.size));
        write_file(kNames, "DES 0\nAES 1\n");
        const std::string name = quarvel::results_file_name(c.test, 0);
        const std::string before = "#Quarvel archive: DES\n" + std::string(c.earlier) + "\n";
        write_file(name, before);
        result(c.file, c.n, 0.5f, "12/05/97", c.size, 77);
        save(c.test, "<UP><ENTER>N");
        EXPECT_EQ(read(name) == before, c.duplicate);
        EXPECT_EQ(keys_left(), !c.duplicate);
        clear_keys();
        if (!c.duplicate) continue;
        save(c.test, "<UP><ENTER>Y");
        EXPECT_EQ(read(name), before + quarvel::format_record(c.test));
        EXPECT_GE(legend_clears, 2);
    }
}

TEST_F(Saving, EscAndAltXSaveNothing) {
    write_file(kNames, "DES 0\nAES 1\n");
    result("DATA1.BIN", 80000, 0.4716548f, "12/05/97");
    for (const char* keys :
         {"<ESC>", "<ALT-X>", "<DOWN><DOWN><ENTER><ESC>", "<DOWN><DOWN><ENTER>NEW<ALT-X>"}) {
        SCOPED_TRACE(keys);
        state().returntomenu = state().finishedprogram = 0;
        legend_draws = 0;
        save(TestId::Frequency, keys);
        EXPECT_TRUE(state().returntomenu || state().finishedprogram);
        EXPECT_EQ(read(kNames), "DES 0\nAES 1\n");
        EXPECT_EQ(legend_draws, 1);
        EXPECT_FALSE(exists("FREQ_0.RST") || exists("FREQ_1.RST") || exists("FREQ_2.RST"));
    }
}

TEST_F(Saving, LongAndManyNamesAndAnUnendedLastLine) {
    // Twelve names, one longer than 25 characters, a line past the read limit
    // and an index far beyond three digits.
    std::string names;
    for (int i = 0; i < 10; ++i) names += "C" + std::to_string(i) + " " + std::to_string(i) + "\n";
    names += std::string(30, 'L') + " 10\n" + std::string(120, 'W') + " 11\n";
    write_file(kNames, names);
    result("DATA1.BIN", 80000, 0.4716548f, "12/05/97");
    save(TestId::Frequency,
         "<UP><UP><UP><UP><UP><UP><UP><UP><UP><UP><UP><UP>"
         "<DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><ENTER>");
    EXPECT_EQ(read("FREQ_10.RST"), "#Quarvel archive: " + std::string(25, 'L') + "\n" + kFreq1);

    std::string many;
    for (int i = 0; i < 1200; ++i) many += "X" + std::to_string(i) + " " + std::to_string(i) + "\n";
    // Its line end lost by an editor: the chooser offers it all the same,
    // as it is counted when a name is added.
    write_file(kNames, many + "LAST 1200");
    state().current_ciphername_selection = 1200;
    save(TestId::Frequency, "<ENTER>");
    EXPECT_EQ(read("FREQ_1200.RST"), "#Quarvel archive: LAST\n" + kFreq1);
    state().current_ciphername_selection = 1201;  // "new cipher", after the listed names
    save(TestId::Runs, "<ENTER>NEXT<ENTER>");
    EXPECT_TRUE(read(kNames) == many + "LAST 1200\nNEXT 1201\n");
    EXPECT_TRUE(exists("RUNS_1201.RST"));
}

TEST_F(Saving, NamesCannotLeaveTheFolder) {
    fs::create_directories("sub");
    fs::current_path("sub");
    result("DATA1.BIN", 80000, 0.4716548f, "12/05/97");
    save(TestId::Frequency, "..\\..\\X/../Y<ENTER>");
    EXPECT_EQ(read(kNames), "..\\..\\X/../Y 0\n");
    EXPECT_EQ(read("FREQ_0.RST"), "#Quarvel archive: ..\\..\\X/../Y\n" + kFreq1);
    fs::current_path("..");
    int entries = 0;
    for (const auto& entry : fs::recursive_directory_iterator("."))
        entries += entry.is_regular_file();
    EXPECT_EQ(entries, 2);
}

// Files may grow to `bytes` at most while it lives: a write beyond fails as
// on a full disk, after what fits.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::size_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

  private:
    rlimit old_{};
};

// A write that fails shows the not-saved window (closed with Esc) and leaves
// the list and the archive file as they were.
TEST_F(Saving, FailedWriteLeavesTheArchiveAsItWas) {
    const std::string names = "DES 0\n";
    const std::string before = "#Quarvel archive: DES\n" + kFreq1;
    write_file(kNames, names);
    write_file("FREQ_0.RST", before);
    {
        const FileSizeLimit full(names.size());
        result("DATA1.BIN", 80000, 0.4716548f, "12/05/97");
        // The new cipher's name cannot be written.
        save(TestId::Frequency, "<DOWN><ENTER>AES<ENTER><ESC>");
        EXPECT_FALSE(keys_left());
        EXPECT_TRUE(state().fourthimage.empty());
    }
    EXPECT_EQ(read(kNames), names);
    EXPECT_FALSE(exists("FREQ_1.RST"));
    {
        const FileSizeLimit nearly_full(before.size() + 10);
        // Part of the record would fit: the file is cut back.
        result("DATA2.BIN", 80000, 0.5f, "12/05/97");
        save(TestId::Frequency, "<UP><ENTER><ESC>");
        // The new cipher's name fits, its first record does not: both undone.
        result("DATA3.BIN", 80000, 0.5f, "12/05/97");
        save(TestId::Runs, "<DOWN><ENTER>" + std::string(20, 'N') + "<ENTER><ESC>");
        EXPECT_FALSE(keys_left());
        // Alt-X in the not-saved window ends the program.
        save(TestId::Frequency, "<UP><ENTER><ALT-X>");
        EXPECT_TRUE(state().finishedprogram);
    }
    EXPECT_EQ(read("FREQ_0.RST"), before);
    EXPECT_EQ(read(kNames), names);
    EXPECT_FALSE(exists("RUNS_1.RST"));
}

// The list or the archive file is no regular file (a symbolic link loop, a
// pipe, a link to an endless device): the not-saved window, at once, and
// nothing thrown or written.
TEST_F(Saving, ArchiveFilesThatAreNoRegularFilesAreNotWaitedOn) {
    const struct {
        const char* names;    // cphnames.rst as a file's text, or else...
        const char* special;  // ...the file that is special
        const char* keys;
    } cases[] = {
        {nullptr, kNames, "AES<ENTER><ESC>"},
        {"DES 0\n", "FREQ_0.RST", "<UP><ENTER><ESC>"},
    };
    for (const auto& c : cases) {
        for (const char* kind : {"loop", "fifo", "zero"}) {
            SCOPED_TRACE(std::string(c.special) + " " + kind);
            fs::remove(kNames);
            fs::remove("FREQ_0.RST");
            if (c.names) write_file(kNames, c.names);
            if (std::string(kind) == "loop") fs::create_symlink(c.special, c.special);
            if (std::string(kind) == "fifo") {
                ASSERT_EQ(::mkfifo(c.special, 0600), 0);
            }
            if (std::string(kind) == "zero") fs::create_symlink("/dev/zero", c.special);
            legend_clears = 0;
            state().finishedprogram = state().returntomenu = 0;
            result("DATA1.BIN", 80000, 0.4716548f, "12/05/97");
            EXPECT_NO_THROW(save(TestId::Frequency, c.keys));
            EXPECT_FALSE(keys_left());
            EXPECT_EQ(legend_clears, 2);  // the save windows, then the not-saved window
            if (c.names) {
                EXPECT_EQ(read(kNames), c.names);
            }
            EXPECT_FALSE(fs::exists("FREQ_1.RST"));
            EXPECT_TRUE(fs::is_symlink(c.special) || fs::is_fifo(c.special));  // left as it was
        }
    }
}

// A data file name with a blank or a control character cannot be a record's
// first field: the not-saved window says why, and nothing is written.
TEST_F(Saving, NameWithABlankIsRefusedWithAWindow) {
    write_file(kNames, "DES 0\n");
    for (const char* name : {"A B.BIN", "A\tB.BIN", "A\nB.BIN", " AB.BIN"}) {
        SCOPED_TRACE(name);
        clear_keys();
        state().finishedprogram = state().returntomenu = 0;
        legend_clears = 0;
        result(name, 8000, 0.1725682f, "12/05/97");
        patterned_screen();
        const std::vector<uint8_t> before = screen();
        // The keys that would file it under DES go to the window, which waits for Esc.
        save(TestId::Frequency, "<UP><ENTER><ESC>");
        EXPECT_EQ(legend_clears, 1);
        EXPECT_EQ(changed(before).count, 0);
        EXPECT_FALSE(keys_left());
        EXPECT_FALSE(state().returntomenu || state().finishedprogram);
        EXPECT_EQ(read(kNames), "DES 0\n");
        EXPECT_FALSE(exists("FREQ_0.RST"));
    }
}

// The notices put back the screen under them and the legend after them, in
// both layouts; the saved message leaves a waiting key for the next screen.
TEST_F(Saving, WindowsGiveTheScreenBack) {
    use_vga_colour();
    for (int vga : {1, 0}) {
        SCOPED_TRACE(vga);
        closegraph();
        open_screen(vga);
        patterned_screen();
        const std::vector<uint8_t> before = screen();
        legend_draws = legend_clears = 0;
        openresultsalreadyrecordedwindow("01/02/96");
        EXPECT_GT(changed(before).count, 0);
        // The date stays inside the double frame: its right lines are whole.
        const Change window = changed(before);
        for (int y = window.top + 2; y <= window.bottom - 2; ++y) {
            EXPECT_EQ(at(window.right, y), LIGHTCYAN) << y;
            EXPECT_EQ(at(window.right - 2, y), LIGHTCYAN) << y;
        }
        closeresultsalreadyrecordedwindo();
        EXPECT_EQ(changed(before).count, 0);
        EXPECT_TRUE(state().fourthimage.empty());
        EXPECT_EQ(legend_clears, 1);
        EXPECT_EQ(legend_draws, 1);
        // The saved message lies on the screen: its area is left painted over.
        cleardevice();
        const std::vector<uint8_t> black = screen();
        type_keys("<ENTER>");
        print_saved_message();
        EXPECT_GT(changed(black).count, 0);
        clear_keys();
    }
    type_keys("<ENTER>");
    print_saved_message();
    EXPECT_TRUE(keys_left());
    EXPECT_EQ(getch(), key::Enter);
    // The message's area is painted over with the menu's pattern.
    patterned_screen();
    const std::vector<uint8_t> pattern = screen();
    print_saved_message();
    const Change c = changed(pattern);
    EXPECT_EQ(c.count, 0);
}

// The cipher and new-cipher windows give back what they covered, the test
// screen's heading and rules among it, however they are left: Esc in either,
// or a save (whose message is painted over, as the graph area it lies on).
TEST_F(Saving, SaveWindowsGiveTheTestScreenBack) {
    write_file(kNames, "DES 0\n");
    const struct {
        const char* keys;
        bool saved;
    } cases[] = {{"<ESC>", false}, {"<DOWN><ENTER>AES<ESC>", false}, {"<UP><ENTER><ENTER>", true}};
    for (int vga : {1, 0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.keys + std::string(vga ? " 640x480" : " 640x350"));
            closegraph();
            open_screen(vga);
            scrtest(0);
            paint_over(save_backdrop());
            const std::vector<uint8_t> before = screen();
            result("DATA1.BIN", 80000, 0.4716548f, "12/05/97");
            save(TestId::Frequency, c.keys);
            clear_keys();  // the key that ended the saved message
            EXPECT_TRUE(state().seventhimage.empty());
            // Above the key legend's strip, which the result menu draws again.
            std::vector<uint8_t> now = screen();
            const std::size_t legend = static_cast<std::size_t>(getmaxy() - 17) * (getmaxx() + 1);
            std::copy(before.begin() + legend, before.end(), now.begin() + legend);
            const Change change = changed(before, now);
            if (!c.saved) {
                EXPECT_EQ(change.count, 0);
            } else {
                EXPECT_GT(change.top, vga ? 80 : 40);
            }
            std::filesystem::remove("FREQ_0.RST");
        }
    }
}

// A real run leaves the fields a record is made of: the record read back is
// the run's bits, probability and date.
TEST_F(Saving, ARunOfATestIsSavedAsItsFieldsSay) {
    set_clock_override(741476948);  // 30 June 1993, 21:49 UTC
    setenv("TZ", "UTC", 1);
    tzset();
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 37 % 251);
    write_file("DATA.BIN", bytes);
    std::snprintf(state().outbuffer, sizeof state().outbuffer, "RESULT.DAT");
    state().outputfilename = state().outbuffer;
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "DATA.BIN");
    state().N = 1000;
    state().n = 8000;
    Frequency(1, state().inputfilename);
    set_clock_override(std::nullopt);
    unsetenv("TZ");
    tzset();
    ASSERT_FALSE(state().returntomenu || state().finishedprogram);

    save(TestId::Frequency, "X<ENTER>");
    std::istringstream lines(read("FREQ_0.RST"));
    std::string heading, line;
    std::getline(lines, heading);
    std::getline(lines, line);
    const auto record = quarvel::read_record(line, TestId::Frequency);
    ASSERT_TRUE(record) << line;
    EXPECT_EQ(record->file, "DATA.BIN");
    EXPECT_EQ(record->bits, 8000);
    EXPECT_NEAR(record->probability, fields().ta_pr, 5e-8);
    EXPECT_EQ(record->date, "30/06/93");
}

// Three tests on two data files, each result saved under two ciphers (new
// ones first, then one chosen from the list and one typed again), then the
// first saved twice: the files equal those of the fixture byte for byte.
TEST_F(Saving, ScriptedSavesMatchTheFixture) {
    const struct {
        TestId test;
        const char* file;
        int32_t n;
        float probability;
        int16_t size;
        int32_t complexity;
    } runs[] = {
        {TestId::Frequency, "DATA1.BIN", 80000, 0.4716548f, 0, 0},
        {TestId::Frequency, "DATA2.BIN", 80000, 0.03125f, 0, 0},
        {TestId::Poker, "DATA1.BIN", 80000, 0.9183f, 4, 0},
        {TestId::Poker, "DATA2.BIN", 80000, 0.0005127f, 4, 0},
        {TestId::SequenceComplexity, "DATA1.BIN", 1000, 0.7f, 0, 231},
        {TestId::SequenceComplexity, "DATA2.BIN", 1000, 0.2f, 0, 229},
    };
    bool first = true;
    for (const auto& run : runs) {
        result(run.file, run.n, run.probability, "12/05/97", run.size, run.complexity);
        save(run.test, first ? "DES<ENTER>" : "<UP><UP><ENTER>");
        save(run.test, first ? "<DOWN><ENTER>AES<ENTER>" : "<DOWN><DOWN><ENTER>AES<ENTER>");
        first = false;
    }
    EXPECT_EQ(tones_of(440), 5);
    result("DATA1.BIN", 80000, 0.4716548f, "20/12/26");
    save(TestId::Frequency, "<UP><ENTER>N");
    EXPECT_FALSE(keys_left());

    int compared = 0;
    for (const auto& entry : fs::directory_iterator(QUARVEL_ARCHIVE_FIXTURES)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(read(name), read(entry.path().string())) << name;
        ++compared;
    }
    int written = 0;
    for (const auto& entry : fs::directory_iterator(".")) written += entry.is_regular_file();
    EXPECT_EQ(written, compared);
    EXPECT_EQ(compared, 7);
}

}  // namespace

}  // namespace quarvel

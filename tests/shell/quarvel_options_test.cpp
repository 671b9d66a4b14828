// The quarvel program as a user starts it: its options, how they outrank the
// environment, and what it says when it cannot start.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "build_version.h"

namespace quarvel {

namespace fs = std::filesystem;

namespace {

// Runs the Frequency test on 8000 bits of keystream.bin and leaves the result
// menu; Alt-X then ends the program.
constexpr const char* kFrequencyRun =
    "<SPACE><SPACE><SPACE><BKSP><BKSP><BKSP>KEYSTREAM.BIN<ENTER><ENTER><SPACE>"
    "<ENTER><SPACE>8000<ENTER><ESC>";

// What one run of the program left behind: run() fills it after the shell command has ended, and
// the tests compare its fields. The report and the snapshots are not part of it; they stay in the
// scratch folder and are read from there through report() and snapshots().
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// A file that does not exist gives an empty string, so a run without a report fails the searches
// for its text instead of stopping the test.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets a fresh folder holding the sample and the key script. Runs within one test share
// it: stdout.txt and stderr.txt are overwritten each time, but a RESULT.DAT or a snapshot folder
// would stay for the next run to see.
class QuarvelOptions : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/quarvel-options-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        // The copy's name is in lower case, while kFrequencyRun types it in capitals.
        fs::copy_file(QUARVEL_SAMPLES "/keystream.bin", dir_ / "keystream.bin");
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before a run reads it.
        std::ofstream(dir_ / "run.keys") << kFrequencyRun;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs quarvel in the scratch folder with `args`, after `environment`
    // (assignments for env; the video variable and the automation variables
    // are cleared first).
    Outcome run(const std::string& args, const std::string& environment = "",
                const std::string& output = "") {
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        // `environment` follows the -u options, so it can set the cleared variables again or begin
        // with further -u options of its own. `output` goes to the shell unquoted as the target of
        // standard output. Input comes from /dev/null, so a run cannot wait on the terminal.
        const std::string command =
            "cd '" + dir_.string() +
            "' && env -u QUARVEL_VIDEO -u QUARVEL_KEYS -u QUARVEL_SNAPSHOTS " + environment +
            " '" QUARVEL_PROGRAM "' " + args + " >" +
            (output.empty() ? "'" + out.string() + "'" : output) + " 2>'" + err.string() +
            "' </dev/null";
        const int raw = std::system(command.c_str());
        // `out` stays empty when the output was sent elsewhere, as there is then no stdout.txt of
        // this run to read. A shell that did not exit normally gives -1, which no test expects.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, output.empty() ? slurp(out) : "",
                slurp(err)};
    }
    std::string report() const { return slurp(dir_ / "RESULT.DAT"); }
    int snapshots(const std::string& folder) const {
        // Needed because directory_iterator throws on a folder that does not exist; a run without
        // snapshots counts as 0.
        if (!fs::is_directory(dir_ / folder)) return 0;
        const auto entries = fs::directory_iterator(dir_ / folder);
        return static_cast<int>(std::distance(fs::begin(entries), fs::end(entries)));
    }

    fs::path dir_;
};

TEST_F(QuarvelOptions, HelpAndVersion) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* named :
         {"--keys FILE", "--snapshots DIR", "--headless", "--scale N", "--fullscreen", "--help",
          "--version", "QUARVEL_VIDEO", "QUARVEL_KEYS", "QUARVEL_SNAPSHOTS"})
        EXPECT_NE(help.out.find(named), std::string::npos) << named;
    const Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quarvel " QUARVEL_VERSION_TEXT "\n");
    // /dev/full opens normally but fails writes with "No space left on device", so the program has
    // to notice that its help text was lost.
    const Outcome full = run("--help", "", "/dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("standard output: No space left on device"), std::string::npos)
        << full.err;
}

TEST_F(QuarvelOptions, BadOptionsEndWithStatus2AndOneLine) {
    // `said` is only a part of the expected line. The values 0 and 9 lie just outside the range
    // 1-8 at either end. In the messages for pairs the order is fixed: "--headless --scale 2" is
    // answered with --scale named first.
    struct Case {
        const char* args;
        const char* said;
    } cases[] = {
        {"--bogus", "--bogus"},
        {"--keys", "--keys"},
        {"--scale 0", "--scale: 0 is outside 1-8"},
        {"--scale 9", "--scale: 9 is outside 1-8"},
        {"--scale two", "--scale"},
        {"--scale 2 --fullscreen", "--scale and --fullscreen cannot go together"},
        {"--headless --scale 2", "--scale and --headless cannot go together"},
        {"--headless --fullscreen", "--fullscreen and --headless cannot go together"},
        {"extra", "extra"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        // rfind with position 0 can match only at the start, so the result is 0 when the line
        // begins with the prefix and npos otherwise.
        EXPECT_EQ(r.err.rfind("quarvel: ", 0), 0u) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Since the runs share the folder, a report written by any earlier row would fail here
        // too.
        EXPECT_FALSE(fs::exists(dir_ / "RESULT.DAT")) << c.args;
    }
}

TEST_F(QuarvelOptions, KeysAndSnapshotsRunTheProgramHeadless) {
    // The relative names resolve inside the scratch folder, because run() changes to it first.
    const Outcome r = run("--headless --keys run.keys --snapshots shots");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(report().find("FREQUENCY TEST"), std::string::npos);
    // 8000 is the bit count typed by the script, so this shows that the keys reached the test's
    // dialog.
    EXPECT_NE(report().find("Number of bits tested:       8000"), std::string::npos);
    EXPECT_GT(snapshots("shots"), 5);
}

TEST_F(QuarvelOptions, OptionsOutrankTheEnvironment) {
    // The option's script and folder, not the variables' (which would fail).
    const Outcome r =
        run("--headless --keys run.keys --snapshots shots",
            "QUARVEL_VIDEO=vga QUARVEL_KEYS=missing.keys QUARVEL_SNAPSHOTS=/dev/null");
    // UnusableScriptOrFolderEndsWithStatus1 gets status 1 for the same script and folder given as
    // options, so status 0 here means that the variables were passed over.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(report().find("FREQUENCY TEST"), std::string::npos);
    EXPECT_GT(snapshots("shots"), 5);
}

TEST_F(QuarvelOptions, TheEnvironmentStillServesAlone) {
    const Outcome r = run("", "QUARVEL_VIDEO=headless QUARVEL_KEYS=run.keys QUARVEL_SNAPSHOTS=env");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(report().find("FREQUENCY TEST"), std::string::npos);
    EXPECT_GT(snapshots("env"), 5);
}

// Status 1, not the 2 of a bad option: these command lines are well formed, but one names a script
// that does not exist and the other a snapshot folder that is a device.
TEST_F(QuarvelOptions, UnusableScriptOrFolderEndsWithStatus1) {
    for (const char* args :
         {"--headless --keys missing.keys", "--headless --snapshots /dev/null"}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(r.err.rfind("quarvel: ", 0), 0u) << args << ": " << r.err;
    }
}

TEST_F(QuarvelOptions, WithoutADisplayTheLineNamesTheWaysWithoutAWindow) {
    // An X11 window with no X server to show it.
    const Outcome r = run("", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("quarvel: no display is available", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("quarvel --headless"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("quarvel-batch"), std::string::npos) << r.err;
}

}  // namespace

}  // namespace quarvel

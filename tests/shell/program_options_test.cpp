// The quarvel program's layout and colour options, run as a user runs it:
// headless, its keys run out on the intro page, one snapshot of that page.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/tour_checks.h"

namespace quarvel {
namespace {

namespace fs = std::filesystem;

// Starts the built quarvel program through the shell with headless video, once per table row, and
// checks what a user would get: exit status, error text and the first snapshot. run_quarvel
// returns the first two as an Outcome, while png_size and mono_pictures_are_two_level judge the
// picture left on disk. Both tests empty and recreate their folder before each row, so nothing
// found there can come from an earlier row.
struct Outcome {
    int status;
    std::string error;
};

// Runs quarvel with `arguments` and, of the layout and colour variables,
// `environment` alone, in the folder `dir`; its snapshots go to dir/mono.
Outcome run_quarvel(const fs::path& dir, const std::string& environment,
                    const std::string& arguments) {
    // The two -u options drop values inherited from the caller's shell; they stand before
    // `environment`, so a row's own assignments still take effect.
    const std::string command =
        "cd '" + dir.string() +
        "' && env -u QUARVEL_LAYOUT -u QUARVEL_MONO QUARVEL_VIDEO=headless " +
        "QUARVEL_SNAPSHOTS=mono " + environment + " '" QUARVEL_PROGRAM "' " + arguments +
        " 2>error.txt";
    const int raw = std::system(command.c_str());
    std::ifstream in(dir / "error.txt");
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
            std::string(std::istreambuf_iterator<char>(in), {})};
}

// Width and height of a PNG, from its header.
std::pair<int, int> png_size(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Zeroed, so a missing file gives the size 0x0 instead of stray values. 24 bytes reach just
    // past the height.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto word = [&](int at) {
        // PNG stores its numbers high byte first: the bytes 0, 0, 1, 94 give 1 << 8 | 94 = 350.
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {word(16), word(20)};
}

TEST(ProgramOptions, LayoutAndColoursFromOptionsOverTheEnvironment) {
    const struct {
        std::string environment, arguments;
        int height;
        bool mono;
    } cases[] = {
        {"", "", 480, false},
        {"", "--layout 640x350", 350, false},
        {"", "--layout=640x350 --mono", 350, true},
        {"QUARVEL_LAYOUT=640x350 QUARVEL_MONO=1", "", 350, true},
        {"QUARVEL_LAYOUT=640x350", "--layout 640x480", 480, false},
    };
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir =
        fs::path(testing::TempDir()) / ("program_options_layout_" + std::to_string(getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment + " " + c.arguments);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const Outcome run = run_quarvel(dir, c.environment, c.arguments);
        EXPECT_EQ(run.status, 0) << run.error;
        const fs::path snapshot = dir / "mono" / "snap0001.png";
        // Stops the test here, since the checks below read this file; the folder then stays on
        // disk.
        ASSERT_TRUE(fs::exists(snapshot));
        EXPECT_EQ(png_size(snapshot), (std::pair<int, int>{640, c.height}));
        std::string failure;
        // Compared with c.mono in both directions: a colour row fails if its picture turns out to
        // be two-level.
        EXPECT_EQ(mono_pictures_are_two_level(dir, &failure), c.mono) << failure;
    }
    fs::remove_all(dir);
}

TEST(ProgramOptions, UnknownValuesAreRefusedWithOneLine) {
    const struct {
        std::string environment, arguments, message;
    } cases[] = {
        {"", "--layout 800x600", "quarvel: --layout must be 640x480 or 640x350, not \"800x600\"\n"},
        {"", "--layout", "quarvel: --layout: 1 required WxH missing (see quarvel --help)\n"},
        {"", "--colour",
         "quarvel: The following argument was not expected: --colour (see quarvel --help)\n"},
        {"QUARVEL_MONO=2", "",
         "quarvel: QUARVEL_MONO must be 1 (monochrome) or 0 (colour), not \"2\"\n"},
    };
    const fs::path dir =
        fs::path(testing::TempDir()) / ("program_options_refused_" + std::to_string(getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment + " " + c.arguments);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const Outcome run = run_quarvel(dir, c.environment, c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.error, c.message);
        // With no snapshot folder made, the refusal is known to come before snapshots were set up.
        EXPECT_FALSE(fs::exists(dir / "mono"));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quarvel

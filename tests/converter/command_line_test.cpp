// Runs the built korvane program without a display.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "temp_folder.h"

namespace korvane {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class CommandLine : public ::testing::Test {
  protected:
    // Runs korvane with args, with no display in its environment.
    Outcome korvane(const std::vector<std::string>& args) {
        const std::string out_path = folder.file(".stdout");
        const std::string err_path = folder.file(".stderr");
        std::vector<char*> argv{const_cast<char*>(KORVANE_PROGRAM)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> env_strings;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
                entry.starts_with("QT_QPA_PLATFORM=")) {
                continue;
            }
            env_strings.push_back(entry);
        }
        std::vector<char*> envp;
        for (auto& e : env_strings) envp.push_back(e.data());
        envp.push_back(nullptr);

        const pid_t pid = fork();
        if (pid == 0) {
            const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(err, 2);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        Outcome run;
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = read_file(out_path);
        run.err = read_file(err_path);
        std::remove(out_path.c_str());
        std::remove(err_path.c_str());
        return run;
    }

    TempFolder folder;
};

TEST_F(CommandLine, ConvertsTextToBinaryAndBack) {
    write_file(folder.file("in.txt"), "1000 0001\n1");
    Outcome run = korvane({"--to-binary", folder.file("in.txt"), folder.file("out.bin")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(read_file(folder.file("out.bin")), std::string("\x81\x80"));

    run = korvane({"--to-text", folder.file("out.bin"), folder.file("back.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(read_file(folder.file("back.txt")), "1000000110000000");
}

TEST_F(CommandLine, HelpShowsTheUsage) {
    const Outcome run = korvane({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("korvane --to-binary IN.txt OUT.bin"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("korvane --to-text IN.bin OUT.txt"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST_F(CommandLine, ErrorsEndWithStatusTwoAndOneLineNamingTheCulprit) {
    write_file(folder.file("in.txt"), "0101");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string missing = folder.file("missing.bin");
    const std::string nowhere = folder.file("nowhere/out.txt");
    const Case cases[] = {
        {{"--to-text", missing, folder.file("out.txt")},
         "korvane: cannot open '" + missing + "': No such file or directory\n"},
        {{"--to-binary", folder.file("in.txt"), nowhere},
         "korvane: cannot create '" + nowhere + "': No such file or directory\n"},
        {{"--to-binary", folder.file("in.txt")}, "korvane: --to-binary needs IN.txt and OUT.bin\n"},
        {{"--to-text", "a", "b", "c"}, "korvane: --to-text needs IN.bin and OUT.txt\n"},
        {{"--frobnicate"}, "korvane: unknown option '--frobnicate' (see korvane --help)\n"},
        {{folder.file("in.txt")},
         "korvane: unknown option '" + folder.file("in.txt") + "' (see korvane --help)\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = korvane(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(folder.listing(), "in.txt ");
}

TEST_F(CommandLine, WithoutADisplayTheWindowSaysSoInOneLine) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"--screenshot", "x.png", "y.bin"}}) {
        const Outcome run = korvane(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--to-binary"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace korvane

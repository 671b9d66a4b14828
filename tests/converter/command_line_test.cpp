// Runs the built korvane program without a display.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "build_version.h"
#include "gtest/gtest.h"
#include "temp_folder.h"

namespace korvane {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// What one run left behind. A run that ends by a signal keeps status at -1 and sets signal; a
// normal exit sets status and leaves signal at 0, so a test can tell the two apart.
struct Outcome {
    int status = -1;
    int signal = 0;  // the signal that ended the program
    std::string out;
    std::string err;
};

// Runs the program as a separate process and captures its output through files. start and finish
// are split so that a test can act while the program runs; korvane and shell do both at once. The
// capture paths are fixed for each fixture, so one run must be finished before the next is
// started, or the two would share and truncate the same files.
class CommandLine : public ::testing::Test {
  protected:
    // The capture files sit beside the test folder, not in it, so that folder.listing() shows just
    // what the test and the program made. The folder's own name as prefix ties them to this test.
    std::string out_path() const { return folder.path().parent_path() / (name() + ".stdout"); }
    std::string err_path() const { return folder.path().parent_path() / (name() + ".stderr"); }
    std::string name() const { return folder.path().filename().string(); }

    // Starts korvane with args, with no display in its environment; returns its process id.
    pid_t start(const std::vector<std::string>& args) {
        std::vector<std::string> command{KORVANE_PROGRAM};
        command.insert(command.end(), args.begin(), args.end());
        return start_program(command, false);
    }

    // Runs a shell script in the folder, with $KORVANE naming the program; as_nobody: as
    // the unprivileged user when the tests run as root.
    Outcome shell(const std::string& script, bool as_nobody = false) {
        // FOLDER and KORVANE come from the environment that start_program builds. The quotes
        // around $FOLDER keep a path with spaces in one piece. The status returned is the shell's,
        // which is that of the last command the script ran.
        return finish(start_program({"/bin/sh", "-c", "cd \"$FOLDER\" && " + script}, as_nobody));
    }

    // Everything that allocates memory is prepared before fork, so the child only makes system
    // calls until execve replaces it. argv and envp hold bare pointers into command and
    // env_strings, which therefore have to live until then.
    pid_t start_program(const std::vector<std::string>& command, bool as_nobody) {
        const std::string out_path = this->out_path();
        const std::string err_path = this->err_path();
        std::vector<char*> argv;
        for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> env_strings;
        // The display variables are dropped so that a run behaves the same on a desktop as on a
        // build machine. QT_QPA_PLATFORM goes too, as an inherited "offscreen" would let the
        // window open where a test expects the "no display" error.
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
                entry.starts_with("QT_QPA_PLATFORM=")) {
                continue;
            }
            env_strings.push_back(entry);
        }
        env_strings.push_back(std::string("KORVANE=") + KORVANE_PROGRAM);
        env_strings.push_back("FOLDER=" + folder.path().string());
        std::vector<char*> envp;
        // Pointers are taken only once env_strings is complete, because a later push_back could
        // move the strings and leave them dangling.
        for (auto& e : env_strings) envp.push_back(e.data());
        envp.push_back(nullptr);

        const pid_t pid = fork();
        if (pid == 0) {
            // Opened before any change of user, so the capture files belong to the user running
            // the tests, who reads and removes them in finish, and the unprivileged user needs no
            // rights in the parent directory.
            const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(err, 2);
            // The group must change first, since after setuid the process has no right left to
            // call setgid. When the tests don't run as root nothing changes, as such a user is
            // already bound by file permissions. Status 126 marks a failure here, 127 a failed
            // execve.
            if (as_nobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                _exit(126);
            }
            execve(argv[0], argv.data(), envp.data());
            // _exit rather than exit, so that the child doesn't run the test program's exit
            // handlers or flush its copied buffers.
            _exit(127);
        }
        return pid;
    }

    // Waits for the program started as pid to end.
    Outcome finish(pid_t pid) {
        Outcome run;
        int status = 0;
        // The files are read only after the wait, when the process has written all it will. For a
        // shell run this is the shell's end.
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        run.out = read_file(out_path());
        run.err = read_file(err_path());
        std::remove(out_path().c_str());
        std::remove(err_path().c_str());
        return run;
    }

    // The arguments go to the program as they are, with no shell between, so paths need no
    // quoting.
    Outcome korvane(const std::vector<std::string>& args) { return finish(start(args)); }

    // GoogleTest builds a new fixture for each test, so each test starts with its own folder.
    TempFolder folder;
};

// Space and newline are skipped, leaving nine bits: 10000001 is 0x81, and the lone 1 is filled
// with zeros on the right to 10000000, 0x80. The way back therefore gives 16 digits, not the nine
// that went in.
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
    // The messages are compared whole, including the newline. The "a", "b" case has no display
    // either, so its message also shows that the arguments are checked before a display is needed.
    const Case cases[] = {
        {{"--to-text", missing, folder.file("out.txt")},
         "korvane: cannot open '" + missing + "': No such file or directory\n"},
        {{"--to-binary", folder.file("in.txt"), nowhere},
         "korvane: cannot create '" + nowhere + "': No such file or directory\n"},
        {{"--to-binary", folder.file("in.txt")}, "korvane: --to-binary needs IN.txt and OUT.bin\n"},
        {{"--to-text", "a", "b", "c"}, "korvane: --to-text needs IN.bin and OUT.txt\n"},
        {{"--frobnicate"}, "korvane: unknown option '--frobnicate' (see korvane --help)\n"},
        {{"a", "b"}, "korvane: the window opens one FILE (see korvane --help)\n"},
        {{"--to-text", "a", "b", "--to-binary"},
         "korvane: --to-text and --to-binary cannot go together\n"},
        {{"--to-text", "-style"}, "korvane: -style needs a value\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = korvane(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
    }
    // No failed run may leave an output or a temporary file. The listing is each name followed by
    // a space.
    EXPECT_EQ(folder.listing(), "in.txt ");
}

TEST_F(CommandLine, WritesIntoPipesAndRefusesInputsThatAreNotFiles) {
    write_file(folder.file("in.bin"), std::string("\x05\xFF"));
    ASSERT_EQ(mkfifo(folder.file("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder.file("pipe"), folder.file("to-pipe"));
    for (const char* name : {"pipe", "to-pipe"}) {
        // O_NONBLOCK lets this open return though nobody writes yet. With a reader present the
        // program's own open for writing doesn't block, and its 16 characters wait in the pipe
        // until they are read after the run.
        const int reader = open(folder.file("pipe").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const Outcome run = korvane({"--to-text", folder.file("in.bin"), folder.file(name)});
        EXPECT_EQ(run.status, 0) << run.err;
        char got[32] = {};
        // The bytes 0x05 and 0xFF give 00000101 and 11111111. The buffer is larger than 16, so
        // surplus output would show up in the count, and an empty pipe gives a wrong count instead
        // of a hang.
        EXPECT_EQ(::read(reader, got, sizeof got), 16) << name;
        EXPECT_EQ(std::string(got, 16), "0000010111111111") << name;
        close(reader);
    }
    // The output has to go into the existing pipe, also through the link; replacing either by a
    // regular file would fail here.
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("pipe")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("to-pipe")));
    // A device node like /dev/null, where the tests may make one.
    if (mknod(folder.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        const Outcome run = korvane({"--to-text", folder.file("in.bin"), folder.file("null")});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(std::filesystem::is_character_file(folder.file("null")));
        // Removed because the listing at the end of the test expects just three names, whether or
        // not mknod was permitted.
        std::filesystem::remove(folder.file("null"));
    }

    // The test holds the pipe's writing end, so a program that read it would wait forever.
    const int writer = open(folder.file("pipe").c_str(), O_RDWR);
    // On Linux O_RDWR opens a pipe at once, while O_WRONLY would wait for a reader.
    ASSERT_GE(writer, 0);
    for (const std::string& input : {folder.file("pipe"), std::string("/dev/null")}) {
        const Outcome run = korvane({"--to-text", input, folder.file("out.txt")});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "korvane: cannot open '" + input + "': not a regular file\n");
    }
    close(writer);
    EXPECT_EQ(folder.listing(), "in.bin pipe to-pipe ");
}

TEST_F(CommandLine, AnInterruptedConversionLeavesNoTemporaryFile) {
    // Many gigabytes of NUL characters, which carry no bits: a long run with a tiny output,
    // on a sparse file that takes no room.
    const std::string input = folder.file("in.txt");
    // resize_file needs an existing file.
    write_file(input, "");
    std::filesystem::resize_file(input, 16ull << 30);
    for (const int signal : {SIGINT, SIGTERM}) {
        // Started directly and not through the shell, so that pid is the program itself and the
        // signal reaches it.
        const pid_t pid = start({"--to-binary", input, folder.file("out.bin")});
        // Waits for the conversion to be under way: its temporary file is there.
        bool started = false;
        // Any second name in the folder counts as the start. The loop gives up after 10000 waits
        // of at least 1 ms, about ten seconds. The next signal's round relies on the folder being
        // back to in.txt alone.
        for (int i = 0; i < 10000 && !started; ++i) {
            started = folder.listing() != "in.txt ";
            if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // EXPECT and not ASSERT, so that a failure still goes on to kill and reap the child.
        EXPECT_TRUE(started);
        kill(pid, signal);
        const Outcome run = finish(pid);
        // The program has to end by the signal itself, not by an exit status of its own, so that
        // whoever started it can see it was interrupted.
        EXPECT_EQ(run.signal, signal);
        EXPECT_EQ(folder.listing(), "in.txt ") << "after signal " << signal;
    }
}

// None of the named files exist, yet the error has to be about the display. It also has to mention
// --to-binary, which works without one.
TEST_F(CommandLine, WithoutADisplayTheWindowSaysSoInOneLine) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"--screenshot", "x.png", "y.bin"},
          std::vector<std::string>{"--text", "-style", "fusion", "file.txt"}}) {
        const Outcome run = korvane(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--to-binary"), std::string::npos) << run.err;
    }
}

TEST_F(CommandLine, OutputTargetsGetWhatTheShellWouldGiveThem) {
    write_file(folder.file("t.txt"), "10000001");
    write_file(folder.file("b.bin"), std::string("\x05\xFF"));
    write_file(folder.file("big.bin"), std::string(5000, 'x'));
    // The folder is opened to everyone and the inputs made readable so that the as_nobody case can
    // read t.txt and create files here. Its refusal then comes from ro.bin's own mode, which root
    // would not be bound by.
    chmod(folder.path().c_str(), 0777);
    for (const char* name : {"t.txt", "b.bin", "big.bin"}) chmod(folder.file(name).c_str(), 0644);
    // Ends in a space so that each case only appends its target. The eight digits of t.txt become
    // the single byte 0x81.
    const std::string a = "\"$KORVANE\" --to-binary t.txt ";
    struct Case {
        std::string script;
        bool as_nobody;
        int status;
        std::string error;  // a part of the message on stderr
        std::string file, contents;
    };
    // File names are commonly limited to 255 bytes, so a temporary name made by adding more than
    // five characters to this one would be too long.
    const std::string long_name(250, 'n');
    // "A\x81" and "B" are separate literals because a hex escape would take the B as another
    // digit. In the stdio case the input characters are themselves the data: '0' is 0x30,
    // 00110000, and '1' is 0x31, 00110001. In the ulimit case 5000 bytes become 40000 digits, far
    // over one block, and status 2 means the program must outlive SIGXFSZ, whose default action
    // ends a process.
    const Case cases[] = {
        // Descriptors are written at their place, appending as the shell opened them.
        {"printf HEADER > log.bin; " + a + "/dev/stdout >> log.bin", false, 0, "", "log.bin",
         "HEADER\x81"},
        {"{ printf A; " + a + "/dev/stdout; printf B; } > f", false, 0, "", "f",
         "A\x81"
         "B"},
        {"{ printf A; " + a + "-; " + a + "/dev/fd/1; } > f", false, 0, "", "f", "A\x81\x81"},
        {"exec 3>>g; printf C >&3; " + a + "/dev/fd/3; " + a + "/proc/self/fd/3", false, 0, "", "g",
         "C\x81\x81"},
        {"\"$KORVANE\" --to-text b.bin /dev/stdout | cat > piped", false, 0, "", "piped",
         "0000010111111111"},
        {"printf 0101 | \"$KORVANE\" --to-text - - > stdio", false, 0, "", "stdio",
         "00110000001100010011000000110001"},
        // With standard output closed, /dev/stdout is no other file of the program's.
        {a + "/dev/stdout >&-", false, 2, "cannot write '/dev/stdout': Bad file descriptor",
         "t.txt", "10000001"},
        {a + "- >> t.txt", false, 2, "it is the file being converted", "t.txt", "10000001"},
        {"\"$KORVANE\" --to-binary - out.bin <&-", false, 2, "Bad file descriptor", "out.bin", ""},
        // A write-protected file is refused as ">" refuses it.
        {"printf old > ro.bin; chmod 444 ro.bin; " + a + "ro.bin", true, 2,
         "cannot replace 'ro.bin': Permission denied", "ro.bin", "old"},
        {"ln -s new.bin dangling; " + a + "dangling && test -L dangling", false, 0, "", "new.bin",
         "\x81"},
        {"ln -s loop2 loop1; ln -s loop1 loop2; " + a + "loop1 && test -L loop1", false, 2,
         "Too many levels of symbolic links", "loop1", ""},
        // A size limit is a write error, and the temporary file goes.
        {"ulimit -f 1; \"$KORVANE\" --to-text big.bin out.txt", false, 2,
         "cannot write 'out.txt': File too large", "out.txt", ""},
        {a + long_name, false, 0, "", long_name, "\x81"},
        {"\"$KORVANE\" --help > /dev/full", false, 2, "No space left on device", "", ""},
        {"\"$KORVANE\" --version > v", false, 0, "", "v",
         "Korvane 0.2.5 Beta, part of Quarvel " QUARVEL_VERSION_TEXT "\n"},
    };
    for (const Case& c : cases) {
        const Outcome run = shell(c.script, c.as_nobody);
        EXPECT_EQ(run.status, c.status) << c.script << "\n" << run.err;
        // Without an expected error stderr must be empty; with one, it must be a single line
        // containing that part.
        if (c.error.empty()) {
            EXPECT_EQ(run.err, "") << c.script;
        } else {
            EXPECT_NE(run.err.find(c.error), std::string::npos) << c.script << "\n" << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
        if (!c.file.empty()) {
            EXPECT_EQ(read_file(folder.file(c.file)), c.contents) << c.script;
        }
        // Runs after each case, failed ones included: a name starting with a dot counts as a
        // temporary file left behind.
        for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
            EXPECT_FALSE(e.path().filename().string().starts_with('.'))
                << e.path() << " left by " << c.script;
        }
        // The cases share one folder, so outputs are cleared between them. remove just returns
        // false for a name that isn't there, so the list can be the same for every case.
        for (const char* name : {"f", "out.bin", "out.txt", "ro.bin"}) {
            std::filesystem::remove(folder.file(name));
        }
    }
    // t.txt is the input of many cases and the output target of one, and must come through
    // unchanged.
    EXPECT_EQ(read_file(folder.file("t.txt")), "10000001");
}

TEST_F(CommandLine, ScreenshotsShowTheFileInBothSchemesAndLeaveItAlone) {
    const std::string data = testing::random_bytes(300, 8);
    write_file(folder.file("b.bin"), data);
    write_file(folder.file("t.txt"), "0101");
    for (const std::string options : {"", "--dark", "--text -style fusion"}) {
        // Only the options that begin with --text get the text file; the other two rounds show
        // b.bin.
        const std::string input = options.find("--text") == 0 ? "t.txt" : "b.bin";
        // The platform is set inside the script because start_program strips it from the
        // environment. The options stand unquoted so that the shell splits them into separate
        // arguments.
        const Outcome run = shell("QT_QPA_PLATFORM=offscreen \"$KORVANE\" " + options +
                                  " --screenshot shot.png " + input);
        EXPECT_EQ(run.status, 0) << options << "\n" << run.err;
        // The first eight bytes of every PNG file are this fixed signature; the picture itself
        // isn't compared.
        EXPECT_EQ(read_file(folder.file("shot.png")).substr(0, 8), "\x89PNG\r\n\x1A\n") << options;
        // Otherwise a later round that wrote nothing could pass on the earlier picture.
        std::filesystem::remove(folder.file("shot.png"));
    }
    // Comparing inside EXPECT_TRUE keeps a failure from printing 300 random bytes.
    EXPECT_TRUE(read_file(folder.file("b.bin")) == data);
    EXPECT_EQ(read_file(folder.file("t.txt")), "0101");
}

// The count leaves out spaces: "hello" has 5, "world," 6 and "bit" 3 characters, 14 in all beside
// the one digit. It is only a warning, so the status stays 0 and the single 1 is still written,
// filled up to 10000000, 0x80.
TEST_F(CommandLine, WarnsWhenATextHoldsAlmostNoBits) {
    write_file(folder.file("words.txt"), "hello world, 1 bit");
    const Outcome run = korvane({"--to-binary", folder.file("words.txt"), folder.file("o.bin")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "korvane: warning: '" + folder.file("words.txt") +
                           "' holds only 1 \"0\"/\"1\" characters among 14 other characters; "
                           "is it a text of bits?\n");
    EXPECT_EQ(read_file(folder.file("o.bin")), "\x80");
}

}  // namespace
}  // namespace korvane

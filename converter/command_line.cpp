/*
 * Parses the arguments into an Invocation and carries out the parts that need no window: the usage
 * text, writing to standard output and file conversions. Parsing first walks all arguments,
 * collecting one mode option and the operands, and interprets the operands only afterwards, so
 * options and files may come in any order. Errors found on the way are returned in the Invocation
 * rather than printed. The conversion, in contrast, reports its own errors and turns them into an
 * exit status.
 */
#include "converter/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>
#include <vector>

#include "converter/file_io.h"
#include "converter/version.h"

namespace korvane {

namespace {

// Qt's own options, with the number of values each takes.
struct QtOption {
    // Without dashes, as the lookup strips one or two before comparing.
    std::string_view name;
    int values;
};
// The value counts must be right: one too few and the value is taken for a FILE, one too many and
// a real operand is swallowed.
constexpr QtOption kQtOptions[] = {
    {"platform", 1},
    {"platformpluginpath", 1},
    {"platformtheme", 1},
    {"plugin", 1},
    {"qwindowgeometry", 1},
    {"qwindowicon", 1},
    {"qwindowtitle", 1},
    {"style", 1},
    {"stylesheet", 1},
    {"session", 1},
    {"display", 1},
    {"geometry", 1},
    {"name", 1},
    {"title", 1},
    {"visual", 1},
    {"reverse", 0},
    {"widgetcount", 0},
    {"nograb", 0},
    {"dograb", 0},
    {"sync", 0},
};

// The values a Qt option at arg takes, or -1 when arg is not one. "-style=NAME" takes
// its value with it.
int qt_option_values(std::string_view arg) {
    // Both "-style" and "--style" give the name "style". A lone "-" leaves an empty name, which
    // matches nothing in the table.
    if (!arg.starts_with('-')) return -1;
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    const auto equals = arg.find('=');
    const bool joined = equals != std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    for (const QtOption& option : kQtOptions) {
        // "-style=fusion" returns 0, as nothing more is to be skipped, and "-style fusion" returns
        // 1.
        if (option.name == name) return joined ? 0 : option.values;
    }
    return -1;
}

}  // namespace

Invocation parse_command_line(int argc, const char* const* argv) {
    Invocation result;
    // Fills in result and returns a copy, so the parser can leave with it from any point.
    const auto usage_error = [&](std::string message) {
        result.mode = Invocation::Mode::kUsageError;
        result.error = std::move(message);
        return result;
    };
    std::string mode_option;
    std::vector<std::string> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--version" || arg == "--to-binary" ||
            arg == "--to-text" || arg == "--screenshot") {
            // The same option given twice is refused as well, since just the presence of an
            // earlier one is tested.
            if (!mode_option.empty()) {
                return usage_error(mode_option + " and " + std::string(arg) +
                                   " cannot go together");
            }
            mode_option = arg;
        } else if (arg == "--text") {
            result.as_text = true;
        } else if (arg == "--dark") {
            result.dark = true;
        } else if (arg == "--") {
            // Uses up all remaining arguments, which ends the outer loop too. After "--", even
            // "--dark" is an operand.
            for (++i; i < argc; ++i) operands.emplace_back(argv[i]);
        } else if (const int values = qt_option_values(arg); values >= 0) {
            // In "korvane -style", argc is 2 and i is 1, so 1 + 1 >= 2 and the value is missing.
            // With "fusion" added argc is 3, and i moves on to the value, which is thereby
            // skipped.
            if (i + values >= argc) return usage_error(std::string(arg) + " needs a value");
            i += values;
        } else if (arg.size() > 1 && arg.starts_with('-')) {
            // Reached only after Korvane's and Qt's options have been ruled out. A single "-" has
            // size 1 and goes on to the operands, where it stands for standard input or output.
            return usage_error("unknown option '" + std::string(arg) + "' (see korvane --help)");
        } else {
            operands.emplace_back(arg);
        }
    }
    // Wants exactly two operands, and stores them in the order they were given as input and
    // output.
    const auto take = [&](Invocation::Mode mode, const char* first, const char* second) {
        if (operands.size() != 2) {
            return usage_error(mode_option + " needs " + first + " and " + second);
        }
        result.mode = mode;
        result.input = operands[0];
        result.output = operands[1];
        return result;
    };
    // Help and version ignore any operands.
    if (mode_option == "--help" || mode_option == "-h") {
        result.mode = Invocation::Mode::kHelp;
    } else if (mode_option == "--version") {
        result.mode = Invocation::Mode::kVersion;
    } else if (mode_option == "--to-binary") {
        result.conversion = Conversion::kTextToBinary;
        return take(Invocation::Mode::kConvert, "IN.txt", "OUT.bin");
    } else if (mode_option == "--to-text") {
        result.conversion = Conversion::kBinaryToText;
        return take(Invocation::Mode::kConvert, "IN.bin", "OUT.txt");
    } else if (mode_option == "--screenshot") {
        take(Invocation::Mode::kScreenshot, "OUT.png", "FILE");
        // This command names its output first, so take has put OUT.png in input and the swap sets
        // both right. With a wrong number of operands, take has already recorded the usage error
        // in result and the swap exchanges two empty strings.
        std::swap(result.input, result.output);
    } else if (operands.size() > 1) {
        return usage_error("the window opens one FILE (see korvane --help)");
    } else if (!operands.empty()) {
        // With no operand at all, input stays empty and the mode stays kWindow.
        result.input = operands[0];
    }
    return result;
}

// The operand names and the exit statuses are written out here, so a change to the parser or to
// kExitOk and kExitFailure has to be made in this text too.
std::string usage_text() {
    return "Korvane " + version_text() +
           ": converts text files of \"0\"/\"1\" characters to binary files and back.\n"
           "\n"
           "Usage:\n"
           "  korvane [--text] [FILE]          open the window, with FILE shown: its bits\n"
           "                                   (a binary file), or with --text as text\n"
           "  korvane --to-binary IN.txt OUT.bin\n"
           "                                   pack the 0/1 characters of IN.txt into bytes,\n"
           "                                   first bit in the highest place; other\n"
           "                                   characters are skipped\n"
           "  korvane --to-text IN.bin OUT.txt write eight 0/1 characters per byte of IN.bin,\n"
           "                                   bit 7 first, as one line\n"
           "  korvane --screenshot OUT.png FILE [--text]\n"
           "                                   show FILE in the window and save a picture\n"
           "                                   of the window to OUT.png\n"
           "  korvane --help                   show this text\n"
           "  korvane --version                show the version\n"
           "\n"
           "--dark gives the window a dark colour scheme; Qt's options (-style NAME,\n"
           "-platform NAME, ...) are taken too. IN must be a regular file, or \"-\" for\n"
           "standard input. OUT is replaced only when the conversion is complete; \"-\",\n"
           "/dev/stdout and /dev/fd/N write to that descriptor, and a pipe or device is\n"
           "written directly. A write-protected OUT is refused. Exit status: 0 on\n"
           "success, 2 on an error.\n";
}

int print_text(const std::string& text) {
    std::string_view rest = text;
    // write may take only part of the text: if 1200 of 2000 bytes go out, the next turn writes the
    // other 800. A call interrupted by a signal is repeated, which is why EINTR is tested before
    // other failures.
    while (!rest.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::cerr << "korvane: cannot write to standard output: " << std::strerror(errno)
                      << '\n';
            return kExitFailure;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return kExitOk;
}

int run_conversion(const Invocation& invocation) {
    TextCounts counts;
    try {
        counts = convert_file(invocation.conversion, invocation.input, invocation.output);
    } catch (const FileError& e) {
        std::cerr << "korvane: " << e.what() << '\n';
        return kExitFailure;
    } catch (const std::bad_alloc&) {
        // Caught here so that running out of memory for the buffers also ends in one line and a
        // status.
        std::cerr << "korvane: not enough memory\n";
        return kExitFailure;
    }
    // A conversion to text leaves both counts at zero, and 0 < 0 is false, so it gives no warning.
    // The warning does not change the exit status, because the output has already been written.
    if (few_bits(counts)) {
        std::cerr << "korvane: warning: '" << invocation.input << "' holds only " << counts.bits
                  << " \"0\"/\"1\" characters among " << counts.others
                  << " other characters; is it a text of bits?\n";
    }
    return kExitOk;
}

}  // namespace korvane

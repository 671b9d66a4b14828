/*
 * The arguments become an Invocation, whose mode tells the caller what to do, and a conversion so
 * described is carried out with its failures turned into an exit status. Parsing neither prints
 * nor touches files: a mistake is returned as kUsageError with its message.
 */
#include "converter/command_line.h"

#include <iostream>
#include <string_view>

#include "converter/file_io.h"
#include "converter/version.h"

namespace korvane {

Invocation parse_command_line(int argc, const char* const* argv) {
    Invocation result;
    // Without arguments the defaults stand, which means kWindow.
    if (argc < 2) return result;
    const std::string_view option = argv[1];
    const auto operands = [&](Invocation::Mode mode, const char* first, const char* second) {
        // Exactly four: the program, the option and its two operands. One too many is refused just
        // like one missing.
        if (argc != 4) {
            result.mode = Invocation::Mode::kUsageError;
            result.error = std::string(option) + " needs " + first + " and " + second;
            return;
        }
        result.mode = mode;
        result.input = argv[2];
        result.output = argv[3];
    };
    if (option == "--help" || option == "-h") {
        // Further arguments after the help option are ignored.
        result.mode = Invocation::Mode::kHelp;
    } else if (option == "--to-binary") {
        operands(Invocation::Mode::kConvert, "IN.txt", "OUT.bin");
        // Set even when operands() found a usage error; mode decides whether it counts.
        result.conversion = Conversion::kTextToBinary;
    } else if (option == "--to-text") {
        operands(Invocation::Mode::kConvert, "IN.bin", "OUT.txt");
        result.conversion = Conversion::kBinaryToText;
    } else if (option == "--screenshot") {
        operands(Invocation::Mode::kScreenshot, "OUT.png", "FILE");
        // This option names its output first, while operands() stores the first operand as input.
        // After a usage error both are empty and the swap changes nothing.
        std::swap(result.input, result.output);
    } else {
        result.mode = Invocation::Mode::kUsageError;
        result.error = "unknown option '" + std::string(option) + "' (see korvane --help)";
    }
    return result;
}

std::string usage_text() {
    // Kept by hand beside parse_command_line: a new or changed option needs both places updated.
    return "Korvane " + version_text() +
           ": converts text files of \"0\"/\"1\" characters to binary files and back.\n"
           "\n"
           "Usage:\n"
           "  korvane                          open the window\n"
           "  korvane --to-binary IN.txt OUT.bin\n"
           "                                   pack the 0/1 characters of IN.txt into bytes,\n"
           "                                   first bit in the highest place; other\n"
           "                                   characters are skipped\n"
           "  korvane --to-text IN.bin OUT.txt write eight 0/1 characters per byte of IN.bin,\n"
           "                                   bit 7 first, as one line\n"
           "  korvane --screenshot OUT.png FILE\n"
           "                                   show FILE as binary in the window and save a\n"
           "                                   picture of the window to OUT.png\n"
           "  korvane --help                   show this text\n"
           "\n"
           "IN must be a regular file. OUT is replaced only when the conversion is\n"
           "complete; a pipe or device is written directly. Exit status: 0 on success,\n"
           "2 on an error.\n";
}

// Only file errors and lack of memory are turned into a message and status; other exceptions pass
// through to the caller.
int run_conversion(const Invocation& invocation) {
    try {
        convert_file(invocation.conversion, invocation.input, invocation.output);
    } catch (const FileError& e) {
        std::cerr << "korvane: " << e.what() << '\n';
        return kExitFailure;
    } catch (const std::bad_alloc&) {
        std::cerr << "korvane: not enough memory\n";
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace korvane

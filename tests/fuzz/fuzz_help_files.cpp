// The help-file readers. The first line of the input is the marker, the rest
// the file. Every line read has at most 79 characters and no line end, the
// whole-file form gives back the file's text, and both section forms give
// lines of the file that are not end marks.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "ui/help_files.h"

namespace {

using Lines = std::vector<std::string>;

template <typename Read>
Lines read_with(const std::string& file, Read read) {
    std::FILE* stream = quarvel::open_text(file);
    FUZZ_CHECK(stream != nullptr);
    Lines lines = read(stream);
    std::fclose(stream);
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.size() <= 79);
        FUZZ_CHECK(line.find('\n') == std::string::npos);
    }
    return lines;
}

// True when `part` is `whole` with some lines left out.
bool subsequence(const Lines& part, const Lines& whole) {
    auto at = whole.begin();
    for (const std::string& line : part) {
        at = std::find(at, whole.end(), line);
        if (at == whole.end()) return false;
        ++at;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find('\0') != std::string::npos) return 0;
    const std::size_t end = input.find('\n');
    if (end == std::string::npos || end > 16) return 0;
    const std::string marker = input.substr(0, end);
    const std::string file = input.substr(end + 1);

    const Lines all = read_with(file, [](std::FILE* f) { return quarvel::read_help_lines(f); });
    std::string joined, expected;
    for (const std::string& line : all) joined += line;
    for (char c : quarvel::unix_line_ends(file))
        if (c != '\n') expected += c;
    FUZZ_CHECK(joined == expected);

    for (char end_mark : {'#', '@'}) {
        const Lines block = read_with(
            file, [&](std::FILE* f) { return quarvel::read_help_block(f, marker, end_mark); });
        FUZZ_CHECK(subsequence(block, all));
        for (const std::string& line : block) FUZZ_CHECK(line.empty() || line[0] != end_mark);
    }
    const Lines section =
        read_with(file, [&](std::FILE* f) { return quarvel::read_help_section(f, marker); });
    FUZZ_CHECK(subsequence(section, all));
    for (const std::string& line : section) FUZZ_CHECK(line.empty() || line[0] != '#');
    return 0;
}

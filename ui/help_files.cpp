#include "ui/help_files.h"

#include <string>

#include "platform/files.h"
#include "platform/program_end.h"
#include "state/program_state.h"
#include "ui/text_lines.h"

namespace quarvel {

namespace {

// The position of a name is its number, so a name put in between would shift the codes after it: 5
// is helpwind.hlp, 14 is helppstr.hlp.
constexpr const char* kHelpFiles[] = {
    "help.hlp",     "datarslt.hlp", "display.hlp",  "length.hlp",   "inter.hlp",
    "helpwind.hlp", "helprslt.hlp", "helpintp.hlp", "headings.hlp", "testintr.hlp",
    "helpdes.hlp",  "desreslt.hlp", "helpgrph.hlp", "messages.hlp", "helppstr.hlp",
};
constexpr int kHelpFileCount = sizeof kHelpFiles / sizeof kHelpFiles[0];

// Lines are read with a limit of 80 bytes: 79 characters and the terminator.
constexpr std::size_t kReadLimit = 80;
// Help files are a few kilobytes; what lies beyond this is never read, so a
// huge file in the folder cannot stall a help window.
constexpr long kMostHelpBytes = 1L << 20;

// Without the test for an empty marker, every line would match one.
bool begins_with(const std::string& line, std::string_view marker) {
    return !marker.empty() && std::string_view(line).substr(0, marker.size()) == marker;
}

}  // namespace

const char* help_file_name(int code) {
    return code >= 0 && code < kHelpFileCount ? kHelpFiles[code] : nullptr;
}

bool read_help_line(std::FILE* file, std::string* line) {
    char text[kReadLimit];
    if (std::ftell(file) >= kMostHelpBytes || !read_text_line(file, text, kReadLimit)) return false;
    line->assign(text, text_length(text));
    return true;
}

// The line with the end mark is used up too, so the stream then stands after it.
std::vector<std::string> read_help_block(std::FILE* file, std::string_view marker, char end_mark) {
    std::vector<std::string> lines;
    std::string line;
    bool inside = false;
    while (read_help_line(file, &line)) {
        if (inside) {
            if (!line.empty() && line[0] == end_mark) break;
            lines.push_back(line);
        } else {
            inside = begins_with(line, marker);
        }
    }
    return lines;
}

// For the marker #f1 the lines #f1, A, #, B, #f1, C give A and C. If the bare # were not there,
// the second #f1 would end the run and C would be skipped.
std::vector<std::string> read_help_section(std::FILE* file, std::string_view marker) {
    std::vector<std::string> lines;
    std::string line;
    bool inside = false;
    while (read_help_line(file, &line)) {
        if (inside) {
            // The line that ends a run is not itself looked at as a marker.
            if (!line.empty() && line[0] == '#')
                inside = false;
            else
                lines.push_back(line);
        } else {
            inside = begins_with(line, marker);
        }
    }
    return lines;
}

std::vector<std::string> read_help_lines(std::FILE* file) {
    std::vector<std::string> lines;
    std::string line;
    while (read_help_line(file, &line)) lines.push_back(line);
    return lines;
}

void openfile(int8_t code) {
    const char* name = quarvel::help_file_name(code);
    if (!name) {
        quarvel::end_program(1, "No help file has the number " + std::to_string(code) + "\n");
    }
    const std::string path = find_data_file(name);
    state().infile = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
    if (!state().infile) {
        quarvel::end_program_after_key(std::string("fopen  ") + name + "  failed.\n",
                                       "the missing help file notice");
    }
}

}  // namespace quarvel

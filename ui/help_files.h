// The help files: numbered text files of marked sections, read line by line
// with a limit of 80 (79 characters, a longer line in pieces that count as
// lines of their own).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// Opens help file `code` (0-14) for reading into `infile`. A file that cannot
// be opened ends the program after one key; a number without a file ends it
// at once. The caller reads and closes it.
void openfile(int8_t code);

// The file name of help file `code`, or null when the number has none.
const char* help_file_name(int code);

// Reads the next line of `file` with the help files' limit, without its line
// end. False at the end of the file, or once its first mebibyte is read.
bool read_help_line(std::FILE* file, std::string* line);

// The block of lines after the first line that begins with `marker`, up to the
// next line that begins with `end_mark` or the end of the file; empty when no
// line begins with the marker. The readers of headings, intro and length
// texts and result labels use this form.
std::vector<std::string> read_help_block(std::FILE* file, std::string_view marker,
                                         char end_mark = '#');

// The section `marker` as the help windows read it: after a section has ended
// at a line beginning with "#", the search goes on with the line after that
// one, and each later marker line starts a further run of lines, added to the
// ones before.
std::vector<std::string> read_help_section(std::FILE* file, std::string_view marker);

// Every line of the file, marker lines included.
std::vector<std::string> read_help_lines(std::FILE* file);

}  // namespace quarvel

// The data-file page's names: the data file (a name or a wildcard pattern
// whose matches are offered one by one in the field) and the report file,
// both proved to open; the data file's size.
#pragma once

#include <cstdint>

namespace quarvel {

// Asks for the data-file and report-file names, then runs the band until Esc
// (keyhit 27: back to the intro page) or Space (32: on to the main page).
void getfilesinfo();

// Lets the user pick one of the files matching input_selection_criteria in
// the field at (x1, y1) and puts it, with the pattern's directory in front,
// into inbuffer. False when the user left the chooser with Esc (inbuffer
// then holds the pattern) or Alt-X.
bool fileinp(int16_t x1, int16_t y1);

// The file list: allocated, filled with the first 200 matches in name order
// (nnumber_of_files the index of the last), and freed.
void initse();
void getfilelist();
void finlse();

// The chooser over the file list: the index of the name taken with Enter or
// Alt-X (finishedprogram set), or -1 for Esc. A list of one name is taken
// without asking.
int16_t getinputfile(int16_t x1, int16_t y1);
int16_t choose_inputfile(int16_t x1, int16_t y1);

// filesize from the open infile; -1, after a line and a key, when the host
// cannot tell. Lengths beyond the 32-bit range count as the largest.
void sizeofinfile();

// Opens the report file for appending into outfile, creating it when it does
// not exist and never emptying it; openoutfilefail is set when it cannot, when
// it is neither a regular file nor a device, or when it is the data file.
void opennewoutputfile();

// Most names the file list offers.
constexpr int kMostListedFiles = 200;

// True when the last getfilelist found more matches than it keeps.
bool file_list_cut();

// The directory part of a pattern as it is put in front of a chosen name:
// up to and including the last "\", else a drive "X:", else nothing.
int directory_part_length(const char* pattern);

}  // namespace quarvel

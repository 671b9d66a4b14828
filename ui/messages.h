// The message files: numbered text files whose lines the screens draw. One
// file at a time is held in the buffer `message` of the program state.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace quarvel {

// The message file while readmessages reads it; null otherwise.
extern std::FILE* messagefile;

// Reads the message file numbered `messagefilename` into `message`, line by
// line from line 0: each line with its line end, at most 109 characters, a
// longer line in pieces, the 17th line and beyond ignored. Lines the file
// does not supply keep what they held. A file that cannot be opened ends the
// program after one key; a number without a file ends it at once.
void readmessages();

// Opens the file of `messagefilename` into `messagefile` (used by readmessages).
void openmessagefile();

// The file name of message file `number`, or null when the number has none.
const char* message_file_name(int number);

// Line `line` of the buffer without its line end.
std::string message_line(int line);

// Draws line `line` of the buffer at (x, y) in the current settings, without
// its line end.
void draw_message_line(int line, int x, int y);

// A line of the buffer and where it is drawn.
struct MessageAt {
    int line, x, y;
};
// Draws the lines at their positions, as draw_message_line does.
void draw_message_lines(std::initializer_list<MessageAt> lines);

// Sets messagefilename and reads the file.
void read_message_file(int8_t number);

}  // namespace quarvel

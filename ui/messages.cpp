/*
 * Loads numbered message files into the shared buffer `message` and draws single lines from it.
 * read_message_file records the number in the program state, readmessages opens that file through
 * openmessagefile and copies its lines, and the drawing functions then work from the buffer alone.
 * Each load overwrites lines of the one before, so a screen must draw its lines before another
 * file is read.
 */
#include "ui/messages.h"

#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/program_end.h"
#include "state/program_state.h"
#include "ui/text_lines.h"

namespace quarvel {

std::FILE* messagefile = nullptr;

namespace {

struct MessageFile {
    int number;
    const char* name;
};

constexpr MessageFile kMessageFiles[] = {
    {0, "mess0000.msg"},  {1, "mess01.msg"},    {2, "mess02.msg"},    {3, "mess03.msg"},
    {4, "mess04.msg"},    {5, "mess05.msg"},    {6, "mess06.msg"},    {7, "mess07.msg"},
    {8, "mess08.msg"},    {9, "mess09.msg"},    {10, "mess10.msg"},   {11, "mess11.msg"},
    {12, "mess12.msg"},   {13, "mess13.msg"},   {14, "mess14.msg"},   {15, "mess15.msg"},
    {16, "mess16.msg"},   {17, "mess17.msg"},   {18, "mess18.msg"},   {19, "mess19.msg"},
    {20, "mess20.msg"},   {21, "mess21.msg"},   {22, "mess22.msg"},   {23, "mess23.msg"},
    {24, "mess24.msg"},   {25, "mess25.msg"},   {26, "mess26.msg"},   {27, "mess27.msg"},
    {28, "mess28.msg"},   {29, "mess29.msg"},   {30, "mess30.msg"},   {31, "mess31.msg"},
    {32, "mess32.msg"},   {33, "mess33.msg"},   {34, "mess34.msg"},   {35, "mess35.msg"},
    {36, "mess36.msg"},   {37, "mess37.msg"},   {38, "mess38.msg"},   {39, "mess39.msg"},
    {40, "mess40.msg"},   {41, "mess0041.msg"}, {42, "mess0042.msg"}, {43, "mess0043.msg"},
    {44, "mess0044.msg"}, {45, "mess0045.msg"}, {46, "mess0046.msg"}, {47, "mess0047.msg"},
    {48, "mess0048.msg"}, {60, "mess060.msg"},  {61, "mess061.msg"},  {65, "mess65.msg"},
    {66, "mess66.msg"},   {67, "mess67.msg"},   {77, "mess77.msg"},   {81, "mess81.msg"},
};

// Lines are read with a limit of 110 bytes: 109 characters and the terminator.
constexpr std::size_t kReadLimit = 110;
constexpr int kBufferLines = sizeof state().message / sizeof state().message[0];
// A full piece with its terminator must fit one row of the buffer, since readmessages copies it
// there without a further check.
static_assert(kReadLimit <= sizeof state().message[0]);

}  // namespace

const char* message_file_name(int number) {
    for (const MessageFile& file : kMessageFiles)
        if (file.number == number) return file.name;
    return nullptr;
}

std::string message_line(int line) {
    // A line number outside the buffer gives an empty string, so drawing it shows nothing.
    if (line < 0 || line >= kBufferLines) return {};
    return std::string(state().message[line], text_length(state().message[line]));
}

void draw_message_line(int line, int x, int y) {
    outtextxy(x, y, message_line(line).c_str());
}

void draw_message_lines(std::initializer_list<MessageAt> lines) {
    for (const MessageAt& at : lines) draw_message_line(at.line, at.x, at.y);
}

void read_message_file(int8_t number) {
    state().messagefilename = number;
    readmessages();
}

void openmessagefile() {
    const char* table_name = quarvel::message_file_name(state().messagefilename);
    if (!table_name) {
        // Execution must not go on from here, because table_name is null and is formatted below.
        quarvel::end_program(
            1, "No message file has the number " + std::to_string(state().messagefilename) + "\n");
    }
    // Room for the longest names in the table: "mess0041.msg" is 12 characters, plus the
    // terminator.
    char name[13];
    std::snprintf(name, sizeof name, "%s", table_name);
    const std::string path = find_data_file(name);
    messagefile = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
    if (!messagefile) {
        // readmessages reads from messagefile without testing it, so this path must not return to
        // it.
        quarvel::end_program_after_key(std::string("fopen  ") + name + "  failed.\n",
                                       "the missing message file notice");
    }
}

void readmessages() {
    openmessagefile();
    char line[kReadLimit];
    // The row count is tested first, so once the buffer is full no further line is read.
    for (int counter = 0;
         counter < kBufferLines && quarvel::read_text_line(messagefile, line, kReadLimit);
         ++counter)
        std::memcpy(state().message[counter], line, std::strlen(line) + 1);
    std::fclose(messagefile);
    messagefile = nullptr;
}

}  // namespace quarvel

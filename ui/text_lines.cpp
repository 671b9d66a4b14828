/*
 * Reads one line at a time through getc and measures it, treating CR LF as a single line end.
 */
#include "ui/text_lines.h"

#include <cstring>

namespace quarvel {

std::size_t read_text_line(std::FILE* file, char* line, std::size_t limit) {
    if (limit == 0) return 0;
    std::size_t length = 0;
    while (length + 1 < limit) {
        int c = std::getc(file);
        if (c == EOF) break;
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                // A lone CR stays in the line as an ordinary character, so the one read ahead goes
                // back for the next turn.
                std::ungetc(next, file);
            }
        }
        line[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    line[length] = '\0';
    return length;
}

std::size_t text_length(const char* line) {
    std::size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') --length;
    return length;
}

}  // namespace quarvel

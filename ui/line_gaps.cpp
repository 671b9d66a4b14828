/*
 * Scans a message line for runs of two or more blanks and measures the text before and after a
 * run, so that a number can be drawn at its centre.
 */
#include "ui/line_gaps.h"

#include "platform/graphics.h"
#include "ui/window.h"

namespace quarvel {

int gap_centre(const std::string& text, int left, int gap) {
    int found = 0;
    for (std::size_t from = text.find("  "); from != std::string::npos;
         from = text.find("  ", from)) {
        std::size_t to = text.find_first_not_of(' ', from);
        if (to == std::string::npos) to = text.size();
        // In "ab  cd" gap 0 spans indexes 2 to 4, and its centre lies midway between the widths of
        // "ab" and "ab  ".
        if (found++ == gap) {
            const int start = left + textwidth(text.substr(0, from).c_str());
            const int end = left + textwidth(text.substr(0, to).c_str());
            return (start + end) / 2;
        }
        // Resuming after the whole run makes five blanks one gap, not two.
        from = to;
    }
    return -1;
}

void draw_in_gap(const std::string& line, int left, int y, int gap, const char* number) {
    ScopedTextStyle keep;
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtextxy(gap_centre(line, left, gap), y, number);
}

}  // namespace quarvel

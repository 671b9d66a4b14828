/*
 * Ends the program by exception, so destructors run on the way up to run_program. The shown flag
 * keeps a line from being printed twice.
 */
#include "platform/program_end.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace quarvel {

void end_program(int status, std::string line) {
    throw ProgramEnd(status, std::move(line), false);
}

void end_program_after_key(std::string line, const char* wait) {
    console_print(line);
    {
        KeyWait waiting(wait);
        // May throw a ProgramEnd itself, as when a snapshot fails; that status then replaces the 0
        // below.
        getch();
    }
    throw ProgramEnd(0, std::move(line), true);
}

int run_program(const std::function<int()>& body) {
    try {
        return body();
    } catch (const ProgramEnd& end) {
        closegraph();
        if (!end.shown()) {
            std::fputs(end.line().c_str(), stderr);
            std::fflush(stderr);
        }
        return end.status();
    }
}

}  // namespace quarvel

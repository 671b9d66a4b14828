// Ending the program from anywhere below main. Library code never exits: it
// calls one of the two enders, which unwind every caller to run_program in
// the program's main; run_program closes the graphics surface, prints the
// line and hands back the exit status.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace quarvel {

// The program is ending. `line` is its last word; `shown` tells whether it
// has been written to the console already.
class ProgramEnd : public std::exception {
  public:
    ProgramEnd(int status, std::string line, bool shown)
        : status_(status), line_(std::move(line)), shown_(shown) {}
    int status() const { return status_; }
    const std::string& line() const { return line_; }
    bool shown() const { return shown_; }
    const char* what() const noexcept override { return line_.c_str(); }

  private:
    int status_;
    std::string line_;
    bool shown_;
};

// Ends the program with `status`; main prints `line` on standard error once
// the graphics surface is closed (out of memory, a run that cannot go on).
[[noreturn]] void end_program(int status, std::string line);

// Writes `line` to the console over the graphics screen, waits for one key
// (named `wait` while it waits) and ends the program with status 0 (a file
// the program cannot do without cannot be opened).
[[noreturn]] void end_program_after_key(std::string line, const char* wait);

// Runs `body` (the program) and returns its status, or the status of the
// ProgramEnd that ended it after closing the graphics surface and printing
// the line that was not shown yet.
int run_program(const std::function<int()>& body);

}  // namespace quarvel

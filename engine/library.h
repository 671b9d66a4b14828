// The tests for other programs: one call runs one test on a buffer or an open
// file with explicit parameters and gives back its numbers and its report
// block. Each call has a context of its own, so it touches no program-wide
// record and calls on several threads at once never meet.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "engine/outcome.h"
#include "engine/run_parameters.h"
#include "engine/test_table.h"

namespace quarvel {

// The bytes a run reads: a buffer, or an open file descriptor.
class ByteSource {
  public:
    // The buffer must outlive the run.
    static ByteSource buffer(std::span<const uint8_t> bytes);
    // The first `size` bytes of the file `fd` is open on; `fd` stays the
    // caller's, and its file offset is not used.
    static ByteSource descriptor(int fd, int64_t size);

    int64_t size() const { return size_; }
    // A new stream over the bytes from the first, or nullptr.
    std::FILE* open() const;

  private:
    ByteSource(const uint8_t* bytes, int fd, int64_t size) : bytes_(bytes), fd_(fd), size_(size) {}
    const uint8_t* bytes_;
    int fd_;
    int64_t size_;
};

enum class RunStatus : uint8_t {
    Completed,    // the outcome holds the run's numbers and report block
    TooSmall,     // the data is too small for the test (with this block length)
    Refused,      // the run could not be made: `why` says why
    OutOfMemory,  // the host refused memory the run needs
    Stopped,      // Esc or Alt-X ended a run of the program's own
};

struct TestResult {
    RunStatus status = RunStatus::Refused;
    TestOutcome outcome;  // Completed
    std::string why;      // otherwise: one line, without a line end
};

struct RunOptions {
    std::string name;                               // the data's name as the report shows it
    std::function<void(double fraction)> progress;  // at the steps of the progress bar
    std::optional<int64_t> memory;  // what the complexity tests may use, if not what the host has
};

// The parameters as a run on `size` bytes uses them: bits 0 become every bit
// of the data, block 0 the largest block length the data allows.
RunParameters resolved_parameters(const RunParameters& parameters, int64_t size);

// Runs `test` on `data`. The report block is not appended anywhere: it is in
// the outcome. A complexity test that finds too little memory for every bit
// tests fewer (the outcome's bits_tested says how many).
TestResult run_test(TestId test, const ByteSource& data, const RunParameters& parameters,
                    const RunOptions& options = {});

// A fast-track run of the program's own: on the data file inputfilename
// names, in the current context, with the installed screens and keyboard, and
// the report appended to the report file. `parameters` are taken as they are.
TestResult run_in_program(TestId test, const RunParameters& parameters);

}  // namespace quarvel

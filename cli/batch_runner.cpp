/*
 * Turns one job into a list of events by running each chosen test over the job's bytes in turn.
 * The job's own error or notice is settled first, then the bytes are made readable from offset 0,
 * either in place or through a memory copy. A test that fails or is skipped adds a line and the
 * loop goes on, so one bad run does not cost the others. The memory estimate and the notice about
 * untested bits share one helper for the bits asked, so the two agree.
 */
#include "cli/batch_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "cli/batch_inputs.h"
#include "cli/memory_file.h"
#include "engine/complexity_bits.h"
#include "engine/library.h"
#include "engine/run_parameters.h"
#include "platform/file_descriptor.h"

namespace quarvel {

namespace {

std::vector<TestId> chosen_tests(const BatchOptions& options) {
    if (!options.tests.empty()) return options.tests;
    std::vector<TestId> all;
    for (int i = 0; i < kTestCount; ++i) all.push_back(static_cast<TestId>(i));
    return all;
}

// The bits a complexity test takes of the job when memory allows, as its run
// sets them: --bits (else the whole job), raised to the test's minimum and
// lowered to the job's bits, in whole bytes.
int32_t complexity_bits(const BatchOptions& options, const Job& job, TestId id) {
    // For a job of 1000 bytes, whole is 8000: --bits 9000 comes down to 8000, and --bits 1001
    // becomes 1000 through the division by 8.
    const int64_t whole = 8 * job.size;
    int64_t n = options.bits.value_or(whole);
    n = std::max<int64_t>(n, id == TestId::SequenceComplexity ? 100 : kFewestComplexityBits);
    return static_cast<int32_t>(std::min(n, whole) / 8 * 8);
}

// The -1 of a failed fstat equals no job size, so the caller treats it as a changed file.
int64_t current_size(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

}  // namespace

int64_t job_memory(const BatchOptions& options, const Job& job) {
    if (job.fd < 0 || !job.error.empty()) return 0;
    int64_t most = 0;
    // A job below a test's minimum size adds nothing here, since that test asks for no memory.
    for (TestId id : chosen_tests(options))
        if (is_complexity_test(id) && job.size >= minimum_bytes(id, 0))
            most = std::max(most, complexity_memory(id, complexity_bits(options, job, id)));
    return most;
}

std::vector<JobEvent> run_job(const BatchOptions& options, const Job& job,
                              const std::function<void(double)>& progress,
                              std::optional<int64_t> memory) {
    std::vector<JobEvent> events;
    auto event = [&](JobEvent::Kind kind, std::string line) {
        events.push_back({kind, {}, std::move(line)});
    };
    const std::string& name = job.name;
    // The error comes before the descriptor check because a job with an error may also have fd -1,
    // and would otherwise pass for one that carries just a notice.
    if (!job.error.empty()) {
        event(JobEvent::Kind::Error, job.error);
        return events;
    }
    if (job.fd < 0) {
        event(JobEvent::Kind::Notice, job.trailing_notice);
        return events;
    }
    // The copy lives until the function returns, as the tests below read through its descriptor.
    FileDescriptor copy(job.whole ? -1 : make_memory_file());
    const int fd = job.whole ? job.fd : copy.get();
    // A copy that ends early is not an error here. If 600 of 1000 bytes were left, the memory file
    // holds 600 and the size check in the loop reports it for each test.
    if (fd < 0 || (!job.whole && copy_bytes(job.fd, job.offset, job.size, fd) < 0)) {
        event(JobEvent::Kind::Error, name + ": cannot be read: " + std::strerror(errno));
        return events;
    }
    const ByteSource data = ByteSource::descriptor(fd, job.size);
    RunParameters parameters;
    parameters.bits = static_cast<int32_t>(options.bits.value_or(0));
    parameters.hand = options.hand;
    parameters.block = options.block.value_or(0);
    const RunOptions run{name, progress, memory};
    for (TestId id : chosen_tests(options)) {
        const std::string test = test_info(id).command_name;
        // Checked again before each test, because a file read in place can change while an earlier
        // test runs.
        if (int64_t now = current_size(fd); now != job.size) {
            event(JobEvent::Kind::Error,
                  name + ": " + test + " test not run: the file changed size during the batch (" +
                      std::to_string(job.size) + " bytes, now " + std::to_string(now) + ")");
            continue;
        }
        TestResult result = run_test(id, data, parameters, run);
        switch (result.status) {
            case RunStatus::TooSmall:
                event(JobEvent::Kind::Notice,
                      name + ": skipped the " + test + " test: the file is too small");
                continue;
            case RunStatus::Completed:
                break;
            default:
                event(JobEvent::Kind::Error, name + ": " + test + " test: " + result.why);
                continue;
        }
        // Read before the outcome is moved into the event on the next line.
        const long tested = result.outcome.bits_tested;
        events.push_back({JobEvent::Kind::Outcome, std::move(result.outcome), {}});
        if (const int32_t asked = complexity_bits(options, job, id);
            is_complexity_test(id) && tested < asked)
            event(JobEvent::Kind::Notice,
                  name + ": the " + test + " test tested " + std::to_string(tested) + " of the " +
                      std::to_string(asked) + " bits asked: there is not enough memory for more");
    }
    if (!job.trailing_notice.empty()) event(JobEvent::Kind::Notice, job.trailing_notice);
    return events;
}

}  // namespace quarvel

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
#include "engine/run_settings.h"
#include "engine/test_screens.h"
#include "state/program_state.h"

namespace quarvel {

namespace {

// The parameters the fast track sets before a run.
void set_parameters(TestId id, int32_t bits, int block, int hand) {
    state().n = bits;
    state().N = bits / 8;
    state().current_bitsize = bits;
    if (id == TestId::Poker) state().m = static_cast<int16_t>(hand);
    if (id == TestId::SequenceComplexity || id == TestId::LinearComplexity)
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "%d", bits);
    if (id == TestId::Universal) state().blocksize = static_cast<int16_t>(block);
}

std::vector<TestId> chosen_tests(const BatchOptions& options) {
    if (!options.tests.empty()) return options.tests;
    std::vector<TestId> all;
    for (int i = 0; i < kTestCount; ++i) all.push_back(static_cast<TestId>(i));
    return all;
}

// A fresh stream over the job's file from its first byte. The job is the only
// reader of the descriptor's offset: each FILE is opened on its own, and
// segments are copied out with pread.
std::FILE* open_job_data(int fd) {
    int copy = ::dup(fd);
    if (copy < 0) return nullptr;
    std::FILE* stream = ::lseek(copy, 0, SEEK_SET) == 0 ? ::fdopen(copy, "rb") : nullptr;
    if (!stream) ::close(copy);
    return stream;
}

// The bits a complexity test takes of the job when memory allows, as its run
// sets them: --bits (else the whole job), raised to the test's minimum and
// lowered to the job's bits, in whole bytes.
int32_t complexity_bits(const BatchOptions& options, const Job& job, TestId id) {
    const int64_t whole = 8 * job.size;
    int64_t n = options.bits.value_or(whole);
    n = std::max<int64_t>(n, id == TestId::SequenceComplexity ? 100 : kFewestComplexityBits);
    return static_cast<int32_t>(std::min(n, whole) / 8 * 8);
}

bool is_complexity(TestId id) {
    return id == TestId::SequenceComplexity || id == TestId::LinearComplexity;
}

// The screens of a batch run: the memory limitation is told by a notice of
// the job's, in the job's order, instead of the engine's own line.
class BatchScreens : public TestScreens {
  public:
    int memorylimitationmessage(int8_t /*fflag*/) override { return 1; }
};

int64_t current_size(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

}  // namespace

int64_t job_memory(const BatchOptions& options, const Job& job) {
    if (job.fd < 0 || !job.error.empty()) return 0;
    int64_t most = 0;
    for (TestId id : chosen_tests(options))
        if (is_complexity(id) && job.size >= minimum_bytes(id, 0))
            most = std::max(most, complexity_memory(id, complexity_bits(options, job, id)));
    return most;
}

std::vector<JobEvent> run_job(const BatchOptions& options, const Job& job) {
    std::vector<JobEvent> events;
    auto error = [&](std::string line) {
        events.push_back({JobEvent::Kind::Error, {}, std::move(line)});
    };
    std::string name = job.name;
    if (!job.error.empty()) {
        error(job.error);
        return events;
    }
    if (job.fd < 0) {
        events.push_back({JobEvent::Kind::Notice, {}, job.trailing_notice});
        return events;
    }
    const int fd = job.whole ? job.fd : make_memory_file();
    if (fd < 0 || (!job.whole && copy_bytes(job.fd, job.offset, job.size, fd) < 0)) {
        if (fd >= 0 && !job.whole) ::close(fd);
        error(name + ": cannot be read: " + std::strerror(errno));
        return events;
    }
    std::string why;
    BatchScreens screens;
    install_test_screens(&screens);
    RunSettings& settings = run_settings();
    settings.write_report = false;
    settings.open_data = [fd] { return open_job_data(fd); };
    settings.refusal = [&why](const std::string& line) { why = line; };
    state().inputfilename = name.data();
    state().filesize = static_cast<int32_t>(job.size);
    const int32_t bits = static_cast<int32_t>(options.bits.value_or(8 * job.size));
    const int block = options.block.value_or(largest_block(job.size));
    for (TestId id : chosen_tests(options)) {
        const char* test = test_info(id).command_name;
        if (job.size < minimum_bytes(id, block) || (id == TestId::Universal && block == 0)) {
            events.push_back({JobEvent::Kind::Notice,
                              {},
                              name + ": skipped the " + test + " test: the file is too small"});
            continue;
        }
        if (int64_t now = current_size(fd); now != job.size) {
            error(name + ": " + test + " test not run: the file changed size during the batch (" +
                  std::to_string(job.size) + " bytes, now " + std::to_string(now) + ")");
            continue;
        }
        set_parameters(id, bits, block, options.hand);
        why.clear();
        state().returntomenu = 0;
        try {
            test_info(id).operation(1, state().inputfilename);
        } catch (const std::bad_alloc&) {
            // The host refused memory the run was counted to fit in.
            error(name + ": " + test + " test: not enough memory: the test cannot be run");
            continue;
        }
        if (state().finishedprogram) break;
        if (state().returntomenu) {
            error(name + ": " + test + " test: " + (why.empty() ? "did not complete" : why));
            continue;
        }
        events.push_back({JobEvent::Kind::Outcome, last_outcome(), {}});
        if (const int32_t asked = complexity_bits(options, job, id);
            is_complexity(id) && events.back().outcome.bits_tested < asked)
            events.push_back({JobEvent::Kind::Notice,
                              {},
                              name + ": the " + test + " test tested " +
                                  std::to_string(events.back().outcome.bits_tested) + " of the " +
                                  std::to_string(asked) +
                                  " bits asked: there is not enough memory for more"});
    }
    install_test_screens(nullptr);
    settings.open_data = nullptr;
    settings.refusal = nullptr;
    state().inputfilename = nullptr;
    if (!job.whole) ::close(fd);
    if (!job.trailing_notice.empty())
        events.push_back({JobEvent::Kind::Notice, {}, job.trailing_notice});
    return events;
}

}  // namespace quarvel

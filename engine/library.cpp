#include "engine/library.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "engine/run_settings.h"
#include "engine/test_screens.h"
#include "state/context.h"

namespace quarvel {

namespace {

// The screens of a library run: nothing drawn, and a complexity test short of
// memory tests the bits that fit without a word (the outcome tells).
class QuietScreens : public TestScreens {
  public:
    int memorylimitationmessage(int8_t /*fflag*/) override { return 1; }
    void reportnotwritten() override {}
};

// Installs a run's settings and screens for this thread, and puts the
// previous ones back on every way out.
class SettingsScope {
  public:
    SettingsScope(RunSettings settings, TestScreens* screens)
        : saved_(std::exchange(run_settings(), std::move(settings))), screens_(&test_screens()) {
        if (screens) install_test_screens(screens);
    }
    ~SettingsScope() {
        run_settings() = std::move(saved_);
        install_test_screens(screens_);
    }
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

  private:
    RunSettings saved_;
    TestScreens* screens_;
};

// Runs the test on what the current context names and says how it ended;
// `why` is what the refusal setting was handed.
TestResult run_operation(TestId test, const RunParameters& parameters, const std::string& why) {
    TestResult result;
    apply_parameters(test, parameters, state());
    state().returntomenu = 0;
    try {
        test_info(test).operation(1, state().inputfilename);
    } catch (const std::bad_alloc&) {
        result.status = RunStatus::OutOfMemory;
        result.why = "not enough memory: the test cannot be run";
        return result;
    }
    if (!why.empty()) {
        result.why = why;
    } else if (state().finishedprogram || state().returntomenu) {
        result.status = RunStatus::Stopped;
        result.why = "did not complete";
    } else {
        result.status = RunStatus::Completed;
        result.outcome = last_outcome();
    }
    return result;
}

}  // namespace

ByteSource ByteSource::buffer(std::span<const uint8_t> bytes) {
    return ByteSource(bytes.data(), -1, static_cast<int64_t>(bytes.size()));
}

ByteSource ByteSource::descriptor(int fd, int64_t size) {
    return ByteSource(nullptr, fd, size);
}

std::FILE* ByteSource::open() const {
    if (fd_ < 0) {
        if (size_ == 0) return nullptr;
        return fmemopen(const_cast<uint8_t*>(bytes_), static_cast<std::size_t>(size_), "rb");
    }
    // An open file description of its own, so that the offset is the stream's.
    const int own = ::open(("/proc/self/fd/" + std::to_string(fd_)).c_str(), O_RDONLY | O_CLOEXEC);
    if (own < 0) return nullptr;
    std::FILE* stream = ::fdopen(own, "rb");
    if (!stream) ::close(own);
    return stream;
}

RunParameters resolved_parameters(const RunParameters& parameters, int64_t size) {
    RunParameters p = parameters;
    if (p.bits == 0)
        p.bits = static_cast<int32_t>(
            std::min<int64_t>(8 * size, std::numeric_limits<int32_t>::max() / 8 * 8));
    if (p.block == 0) p.block = largest_block(size);
    return p;
}

TestResult run_test(TestId test, const ByteSource& data, const RunParameters& parameters,
                    const RunOptions& options) {
    const RunParameters p = resolved_parameters(parameters, data.size());
    if (data.size() < minimum_bytes(test, p.block) || (test == TestId::Universal && p.block == 0))
        return {RunStatus::TooSmall, {}, "the data is too small for the test"};

    std::string why;
    RunSettings settings;
    settings.write_report = false;
    settings.poll_keyboard = false;
    settings.progress = options.progress;
    settings.memory = options.memory;
    settings.open_data = [&data] { return data.open(); };
    settings.refusal = [&why](const std::string& line) { why = line; };
    QuietScreens screens;
    SettingsScope installed(std::move(settings), &screens);

    Context context;
    ContextScope scope(context);
    std::string name = options.name;
    state().inputfilename = name.data();
    state().filesize =
        static_cast<int32_t>(std::min<int64_t>(data.size(), std::numeric_limits<int32_t>::max()));
    return run_operation(test, p, why);
}

TestResult run_in_program(TestId test, const RunParameters& parameters) {
    std::string why;
    RunSettings settings = run_settings();
    settings.refusal = [&why](const std::string& line) { why = line; };
    SettingsScope installed(std::move(settings), nullptr);
    return run_operation(test, parameters, why);
}

}  // namespace quarvel

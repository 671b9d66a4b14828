// One job of quarvel-batch in this process: a file that is shortened before or
// while a test reads it gives errors naming it and no outcome.
#include "cli/batch_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/run_settings.h"
#include "platform/keyboard.h"
#include "state/program_state.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;
using quarvel::JobEvent;

// Calls run_job directly on an open descriptor, so that a test can resize the file behind it.
// SetUp resets the global state and settings, writes 400,000 bytes from a fixed seed and opens
// them. The size passed to the job stays 400,000 whatever the file's length has become, and the
// shortening test depends on that mismatch. Events come in the order of options_.tests, frequency
// and then poker.
class BatchRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_state();
        detach_keyboard();
        run_settings() = RunSettings{};
        path_ = fs::temp_directory_path() / ("batch_runner_" + std::to_string(::getpid()));
        std::mt19937 gen(3);
        std::string bytes(400'000, '\0');
        for (char& c : bytes) c = static_cast<char>(gen());
        // The unnamed stream is closed at the end of the statement, so the bytes are in the file
        // before open().
        std::ofstream(path_, std::ios::binary) << bytes;
        fd_ = ::open(path_.c_str(), O_RDONLY);
        options_.tests = {TestId::Frequency, TestId::Poker};
    }
    void TearDown() override {
        ::close(fd_);
        fs::remove(path_);
        run_settings() = RunSettings{};
        reset_keyboard();
    }
    std::vector<JobEvent> run(const std::function<void(double)>& progress = nullptr) {
        return quarvel::run_job(options_, {.name = "data.bin", .fd = fd_, .size = 400'000},
                                progress);
    }

    fs::path path_;
    int fd_ = -1;
    quarvel::BatchOptions options_;
};

TEST_F(BatchRunnerTest, WholeFileGivesEveryOutcome) {
    std::vector<JobEvent> events = run();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, JobEvent::Kind::Outcome);
    EXPECT_EQ(events[0].outcome.datafile, "data.bin");
    EXPECT_EQ(events[0].outcome.bits_tested, 3'200'000);
    EXPECT_NE(events[1].outcome.report_text.find("POKER TEST"), std::string::npos);
}

TEST_F(BatchRunnerTest, ShortenedFileGivesErrorsNotNumbers) {
    for (bool while_reading : {false, true}) {
        SCOPED_TRACE(while_reading);
        // The pass before left the file at 300,000 bytes, so it is first brought back to the
        // declared size.
        fs::resize_file(path_, 400'000);
        if (!while_reading) fs::resize_file(path_, 300'000);
        // Progress is reported while the job runs, so here the cut comes after the job has begun.
        std::vector<JobEvent> events = run([&](double) {
            if (while_reading) fs::resize_file(path_, 70'000);
        });
        ASSERT_EQ(events.size(), 2u);
        for (const JobEvent& e : events) {
            EXPECT_EQ(e.kind, JobEvent::Kind::Error);
            EXPECT_EQ(e.line.rfind("data.bin: ", 0), 0u) << e.line;
        }
        // Poker meets a file that is already short in both passes, so only the first event's
        // wording depends on when the cut came.
        EXPECT_NE(events[0].line.find(while_reading ? "ended before" : "changed size"),
                  std::string::npos)
            << events[0].line;
        EXPECT_NE(events[1].line.find("changed size"), std::string::npos) << events[1].line;
    }
}

}  // namespace

}  // namespace quarvel

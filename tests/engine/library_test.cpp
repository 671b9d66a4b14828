// The entry point for other programs: its results are those of the program's
// own runs, it touches neither program-wide record, its parameters default
// to the whole data, and runs on several threads at once do not meet.
#include "engine/library.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/file_descriptor.h"
#include "state/context.h"

namespace quarvel {

namespace {

// The standard fixes the output of mt19937, so a seed names the same bytes on every platform. Each
// draw keeps its low 8 bits, and size 0 gives an empty vector.
std::vector<uint8_t> random_bytes(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(gen());
    return bytes;
}

// Runs one test on a buffer, with no progress callback and no memory figure. The name given here
// comes back as outcome.datafile. A temporary passed as data lives until the full expression ends,
// which covers the run.
TestResult run_on(TestId id, const std::vector<uint8_t>& data, RunParameters p = {}) {
    return run_test(id, ByteSource::buffer(data), p,
                    {.name = "buffer", .progress = nullptr, .memory = std::nullopt});
}

TEST(Library, EightTestsOnEightThreadsGiveTheirSingleThreadedResults) {
    // The report text includes the time, so the clock is held still; otherwise reports made at
    // different moments could differ in that line alone.
    set_clock_override(1'700'000'000);  // the reports' time stamps
    std::vector<std::vector<uint8_t>> data;
    std::vector<TestResult> alone;
    for (int i = 0; i < kTestCount; ++i) {
        data.push_back(random_bytes(40'000, static_cast<unsigned>(i)));
        // Test 6 is limited to 24800 bits; the others pass 0 and take all 320000. The threads
        // below must use the same parameters, or the comparison means nothing.
        RunParameters p{i == 6 ? 24'800 : 0, 4, 0};
        alone.push_back(run_on(static_cast<TestId>(i), data.back(), p));
        ASSERT_EQ(alone.back().status, RunStatus::Completed) << i << alone.back().why;
    }
    for (int round = 0; round < 3; ++round) {
        // Sized before any thread starts, so the vector never reallocates and each thread writes
        // only its own element, without a lock.
        std::vector<TestResult> together(kTestCount);
        std::vector<std::thread> threads;
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        for (int i = 0; i < kTestCount; ++i)
            threads.emplace_back([&, i] {
                RunParameters p{i == 6 ? 24'800 : 0, 4, 0};
                together[i] = run_on(static_cast<TestId>(i), data[i], p);
            });
        // Joining comes before any result is read, and before an ASSERT can return: destroying a
        // thread that is still joinable ends the process.
        for (std::thread& t : threads) t.join();
        for (int i = 0; i < kTestCount; ++i) {
            SCOPED_TRACE(test_info(static_cast<TestId>(i)).name);
            ASSERT_EQ(together[i].status, RunStatus::Completed) << together[i].why;
            // Equality is exact, with no tolerance: the same bytes and parameters must give the
            // same result however the threads interleave.
            EXPECT_EQ(together[i].outcome.report_text, alone[i].outcome.report_text);
            EXPECT_EQ(together[i].outcome.probability, alone[i].outcome.probability);
            EXPECT_EQ(together[i].outcome.statistic, alone[i].outcome.statistic);
        }
    }
    // Puts the real clock back for the tests that follow.
    set_clock_override(std::nullopt);
}

TEST(Library, LeavesTheProgramRecordsAlone) {
    reset_state();
    // Marker values: a run that used the program-wide records would overwrite them. 0.25 is exact
    // in a float, so it can be compared with EXPECT_EQ.
    state().n = 12345;
    fields().ta_pr = 0.25f;
    const TestResult r = run_on(TestId::Frequency, random_bytes(1000, 1));
    ASSERT_EQ(r.status, RunStatus::Completed);
    EXPECT_EQ(state().n, 12345);
    EXPECT_EQ(fields().ta_pr, 0.25f);
    EXPECT_EQ(state().inputfilename, nullptr);
    EXPECT_EQ(r.outcome.datafile, "buffer");
    EXPECT_EQ(r.outcome.bits_tested, 8000);
}

TEST(Library, ParametersDefaultToTheWholeDataAndTheLargestBlock) {
    // Block length L needs 1010 x 2^L blocks of L bits. For L = 6 that is 387840 bits, exactly
    // these 48480 bytes; L = 7 would need 904960.
    const std::vector<uint8_t> data = random_bytes(48'480, 2);  // room for L = 6
    const TestResult universal = run_on(TestId::Universal, data);
    ASSERT_EQ(universal.status, RunStatus::Completed) << universal.why;
    EXPECT_NE(universal.outcome.report_text.find("Block Length               =          6"),
              std::string::npos)
        << universal.outcome.report_text;
    // The first parameter is the number of bits to test, here 800 of the 387840 available; 0
    // stands for all of them.
    const TestResult part = run_on(TestId::Frequency, data, {800, 8, 0});
    EXPECT_EQ(part.outcome.bits_tested, 800);
    // For the poker test the second parameter is the size of the hand.
    const TestResult poker = run_on(TestId::Poker, data, {0, 3, 0});
    EXPECT_NE(poker.outcome.report_text.find("Size of hand tested:            3"),
              std::string::npos);
}

TEST(Library, DataTooSmallOrShortIsToldNotRun) {
    struct Case {
        TestId id;
        std::size_t bytes;
        RunParameters p;
        RunStatus status;
    };
    // 3029 bytes are 24232 bits, 8 short of the 3 x 1010 x 2^3 = 24240 that L = 3 needs. The next
    // case has those 8 bits and must still be too small with its parameters. The last asks for
    // 1000 bits of an 800-bit buffer, which is a refusal and not a size limit.
    const Case cases[] = {
        {TestId::Frequency, 0, {}, RunStatus::TooSmall},
        {TestId::Runs, 5, {}, RunStatus::TooSmall},
        {TestId::Universal, 3029, {}, RunStatus::TooSmall},
        {TestId::Universal, 3030, {0, 8, 4}, RunStatus::TooSmall},
        {TestId::LinearComplexity, 95, {}, RunStatus::TooSmall},
        {TestId::Frequency, 100, {1000, 8, 0}, RunStatus::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(test_info(c.id).name) + " " + std::to_string(c.bytes));
        const TestResult r = run_on(c.id, random_bytes(c.bytes, 3), c.p);
        EXPECT_EQ(r.status, c.status) << r.why;
        // Only a refusal is required to carry a reason.
        if (c.status == RunStatus::Refused) {
            EXPECT_FALSE(r.why.empty());
        }
    }
}

TEST(Library, DescriptorIsReadFromItsStartWhateverItsOffset) {
    const std::vector<uint8_t> data = random_bytes(5000, 4);
    // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/library_test_XXXXXX";
    FileDescriptor fd(::mkstemp(path));
    ASSERT_TRUE(fd);
    ASSERT_EQ(::write(fd.get(), data.data(), data.size()), static_cast<ssize_t>(data.size()));
    ::unlink(path);
    // The write left the offset at 5000. Moving it to 1234 makes a read from the current position
    // miss the first 1234 bytes and give other statistics than the buffer run below.
    ASSERT_EQ(::lseek(fd.get(), 1234, SEEK_SET), 1234);
    const TestResult r = run_test(TestId::Runs, ByteSource::descriptor(fd.get(), 5000), {});
    ASSERT_EQ(r.status, RunStatus::Completed) << r.why;
    const TestResult from_buffer = run_on(TestId::Runs, data);
    EXPECT_EQ(r.outcome.probability, from_buffer.outcome.probability);
    EXPECT_EQ(r.outcome.statistic, from_buffer.outcome.statistic);
    // Seeking by 0 from the current position only reports the offset: the caller's position must
    // survive the run.
    EXPECT_EQ(::lseek(fd.get(), 0, SEEK_CUR), 1234);
}

}  // namespace

}  // namespace quarvel

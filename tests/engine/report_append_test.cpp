// Appending a report block holds an exclusive lock on the report file, so a
// writer's roll-back never cuts the block of another.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>

#include "engine/report.h"

namespace quarvel {

namespace {

TEST(ReportAppend, WaitsForTheLockOfAnotherWriter) {
    const std::string path = ::testing::TempDir() + "report_append_" + std::to_string(::getpid());
    std::FILE* other = std::fopen(path.c_str(), "a");
    std::FILE* out = std::fopen(path.c_str(), "a");
    ASSERT_TRUE(other && out);
    ASSERT_EQ(::flock(fileno(other), LOCK_EX), 0);
    auto append = std::async(std::launch::async, [&] { return append_report(out, "block\n"); });
    EXPECT_EQ(append.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    ::flock(fileno(other), LOCK_UN);
    EXPECT_TRUE(append.get());
    EXPECT_EQ(std::filesystem::file_size(path), 6u);
    std::fclose(out);
    std::fclose(other);
    std::filesystem::remove(path);
}

}  // namespace

}  // namespace quarvel

/*
 * Tests that file handles are closed on time, by counting the process's open descriptors before
 * and after. OwnedFile is checked through a move, a reassignment and an explicit close();
 * ClosingScope is checked on an early and a late way out.
 */
#include "platform/owned_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace quarvel {

namespace {

// The number of descriptors this process holds open.
std::size_t open_descriptors() {
    std::size_t n = 0;
    // The listing holds a descriptor of its own while it runs, so only differences between two
    // counts mean anything.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

std::string scratch_file() {
    char pattern[] = "/tmp/quarvel-owned-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ::close(fd);
    return pattern;
}

}  // namespace

TEST(OwnedFile, ClosesWhenItsOwnerEndsOrMovesOn) {
    const std::string path = scratch_file();
    const std::size_t before = open_descriptors();
    {
        OwnedFile file(std::fopen(path.c_str(), "r"));
        ASSERT_TRUE(file);
        EXPECT_EQ(open_descriptors(), before + 1);
        OwnedFile moved = std::move(file);
        EXPECT_FALSE(file);
        EXPECT_TRUE(moved);
        // The new file is opened before the old one is let go; the unchanged count shows that
        // assigning closed the old one.
        moved = OwnedFile(std::fopen(path.c_str(), "r"));
        EXPECT_EQ(open_descriptors(), before + 1);
    }
    EXPECT_EQ(open_descriptors(), before);
    OwnedFile none;
    EXPECT_TRUE(none.close());
    std::remove(path.c_str());
}

TEST(OwnedFile, CloseReportsAWriteThatFails) {
    OwnedFile full(std::fopen("/dev/full", "w"));
    ASSERT_TRUE(full);
    // The text stays in the stdio buffer here; /dev/full refuses it when close() flushes.
    std::fputs("a buffered line", full.get());
    EXPECT_FALSE(full.close());
    EXPECT_FALSE(full);
}

TEST(ClosingScope, ClosesTheHandleOnEveryPathOut) {
    const std::string path = scratch_file();
    const std::size_t before = open_descriptors();
    std::FILE* handle = nullptr;
    const auto read_then_leave = [&](bool early) {
        // The guard is made before the file is opened, so it has to look at the variable when the
        // scope ends, not copy its value now.
        const ClosingScope closing(handle);
        handle = std::fopen(path.c_str(), "r");
        if (early) return;
        std::fgetc(handle);
    };
    for (bool early : {true, false}) {
        read_then_leave(early);
        EXPECT_EQ(handle, nullptr);
        EXPECT_EQ(open_descriptors(), before);
    }
    { const ClosingScope nothing_open(handle); }
    EXPECT_EQ(handle, nullptr);
    std::remove(path.c_str());
}

}  // namespace quarvel

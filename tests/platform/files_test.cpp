/*
 * Checks how PC-style file names, with backslashes, drive letters and any letter case, are matched
 * to files on a case-sensitive host. Wildcard matching is tested on plain strings. The other tests
 * run in a scratch folder that SetUp fills and makes current, so relative names resolve against a
 * known set of files.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace quarvel {

namespace fs = std::filesystem;

namespace {

// A scratch directory that is the current directory while a test runs.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's final name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/quarvel-files-XXXXXX";
        root_ = ::mkdtemp(pattern);
        old_ = fs::current_path();
        fs::current_path(root_);
        fs::create_directories("data/Sub");
        fs::create_directories("folder.bin");
        // Each stream is a temporary that closes at the end of its statement, which flushes the
        // seven bytes that file_length later reports.
        for (const char* name : {"README", "x.bin", "Alpha.BIN", "data/x.bin", "data/Sub/deep.txt",
                                 ".hidden.bin", "b.txt", "longername.binary", "a.b.c"})
            std::ofstream(name) << "content";
    }
    void TearDown() override {
        // The current directory is process-wide, so it is put back before the scratch folder goes.
        fs::current_path(old_);
        fs::remove_all(root_);
    }
    fs::path root_, old_;
};

}  // namespace

TEST(Wildcard, PcRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README", true},
        {"*.*", "x.bin", true},
        {"*.BIN", "x.bin", true},
        {"*.bin", "Alpha.BIN", true},
        {"*.bin", "b.txt", false},
        {"X.BIN", "x.bin", true},
        {"?.bin", "x.bin", true},
        {"?.bin", "ab.bin", false},
        {"A????.BIN", "Alpha.bin", true},
        {"x??.bin", "x.bin", true},
        {"*", "README", true},
        {"*.b*", "a.b.c", false},
        {"*.c", "a.b.c", true},
        {"DATA*", "data1.bin", true},
        {"*.txt", "README", false},
        {"*.", "README", true},
        {"*.", "x.bin", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(FilesTest, ResolvesPcNames) {
    struct Case {
        const char* pc_name;
        const char* host;
    } cases[] = {
        {"X.BIN", "x.bin"},
        {"DATA\\X.BIN", "data/x.bin"},
        {"C:DATA\\X.BIN", "data/x.bin"},
        {"c:data\\sub\\DEEP.TXT", "data/Sub/deep.txt"},
        {"alpha.bin", "Alpha.BIN"},
        {"RESULT.DAT", "RESULT.DAT"},       // new file: kept as typed
        {"DATA\\NEW.DAT", "data/NEW.DAT"},  // existing folder, new file
    };
    for (const Case& c : cases) EXPECT_EQ(resolve_name(c.pc_name), c.host) << c.pc_name;
    EXPECT_EQ(resolve_name(root_.string() + "\\DATA\\X.BIN"), (root_ / "data/x.bin").string());
}

TEST_F(FilesTest, OpensResolvedNamesButNotDirectories) {
    std::FILE* f = open_file("DATA\\X.BIN", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(file_length(f), 7);
    std::fclose(f);
    EXPECT_EQ(open_file("FOLDER.BIN", "rb"), nullptr);
    EXPECT_EQ(open_file("MISSING.BIN", "rb"), nullptr);
}

TEST_F(FilesTest, ListsOrdinaryFilesInNameOrder) {
    using List = std::vector<std::string>;
    // The second argument limits the name's length: "longername.binary" has 17 characters, too
    // many for 12.
    EXPECT_EQ(list_files("*.BIN", 12), (List{"Alpha.BIN", "x.bin"}));  // no folder, no dot-file
    // Names sort by byte value, so capitals come before small letters.
    EXPECT_EQ(list_files("*.*", 12), (List{"Alpha.BIN", "README", "a.b.c", "b.txt", "x.bin"}));
    EXPECT_EQ(list_files("*.*", 40).size(), 6u);  // the long name fits a wider field
    EXPECT_EQ(list_files("DATA\\*.BIN", 12), (List{"x.bin"}));
    EXPECT_EQ(list_files("A:data\\SUB\\*.*", 12), (List{"deep.txt"}));
    EXPECT_TRUE(list_files("NOWHERE\\*.*", 12).empty());
}

TEST_F(FilesTest, FindsDataFilesHereFirst) {
    EXPECT_EQ(find_data_file("B.TXT"), "b.txt");
    // An empty result means not found, and a folder counts as that too.
    EXPECT_EQ(find_data_file("FOLDER.BIN"), "");
    EXPECT_EQ(find_data_file("no-such-file.msg"), "");
}

}  // namespace quarvel

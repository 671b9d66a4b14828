/*
 * Checks the conversion between bytes and text of bits on real files. The tests write their input
 * into the fixture's temporary folder, run convert_file or an OutputFile, and read the result
 * back, often through a second name or a link, to see which file was really written. Expected
 * failures arrive as FileError, and a folder listing at the end shows that no helper file stayed
 * behind. Some tests change state of the whole process, namely TMPDIR, the effective user and the
 * disk calls, and each puts it back before the code that needs the normal state.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "bit_text/bit_conversion.h"
#include "converter/file_conversion.h"
#include "converter/file_io.h"
#include "disk_faults.h"
#include "gtest/gtest.h"
#include "temp_folder.h"

namespace korvane {
namespace {

using quarvel::append_bits;
using quarvel::kBlockSize;
using testing::DiskWithoutReservation;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Converts in memory with a single append_bits call, to compare with what the conversion wrote to
// a file. Each byte gives eight characters, highest bit first: 0x05 becomes 00000101.
std::string bits_of(const std::string& bytes) {
    std::string out;
    append_bits(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), out);
    return out;
}

// GoogleTest builds a new fixture object for each test, so the listings checked below name just
// the files of one test.
class FileConversion : public ::testing::Test {
  protected:
    TempFolder folder;
};

TEST_F(FileConversion, RoundTripGivesTheSameFile) {
    // No bytes, one byte, and three full blocks with a partial fourth. From the second size on,
    // the conversions also write over the files of the round before.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, 3 * kBlockSize + 17}) {
        const std::string original = testing::random_bytes(size, static_cast<unsigned>(size));
        write_file(folder.file("data.bin"), original);
        convert_file(Conversion::kBinaryToText, folder.file("data.bin"), folder.file("data.txt"));
        const std::string text = read_file(folder.file("data.txt"));
        EXPECT_EQ(text, bits_of(original)) << size << " bytes";
        convert_file(Conversion::kTextToBinary, folder.file("data.txt"), folder.file("back.bin"));
        EXPECT_EQ(read_file(folder.file("back.bin")), original) << size << " bytes";
    }
}

TEST_F(FileConversion, BitsOfOneByteMaySpanTwoReadBlocks) {
    // The byte 10000001 starts three characters before the end of the first block,
    // and a lone ninth bit ends the file.
    const std::string text = std::string(kBlockSize - 3, ' ') + "100\n00001" + "1";
    // The first block ends after "100"; the line feed and "00001" come from the second. The bits
    // collected so far must therefore outlive the change of block, and the line feed between them
    // must not count.
    write_file(folder.file("in.txt"), text);
    convert_file(Conversion::kTextToBinary, folder.file("in.txt"), folder.file("out.bin"));
    // 10000001 is 0x81. The lone last bit is filled up with seven zeros on its right: 10000000, or
    // 0x80.
    EXPECT_EQ(read_file(folder.file("out.bin")), std::string("\x81\x80"));
}

TEST_F(FileConversion, ReplacingALongerFileLeavesOnlyTheNewBytes) {
    // Writing two bytes over these 1000 without cutting the file would leave 998 of them behind.
    write_file(folder.file("out.bin"), std::string(1000, 'x'));
    write_file(folder.file("in.txt"), "10000001 1");
    convert_file(Conversion::kTextToBinary, folder.file("in.txt"), folder.file("out.bin"));
    EXPECT_EQ(read_file(folder.file("out.bin")), std::string("\x81\x80"));
    // The listing is sorted, with a blank after each name. A temporary file left in the folder
    // would show up here.
    EXPECT_EQ(folder.listing(), "in.txt out.bin ");
}

TEST_F(FileConversion, MayConvertAFileInPlace) {
    write_file(folder.file("bits"), std::string("\x05\xFF"));
    // The output is eight times as long as the input, so writing straight into the file would
    // overwrite bytes not read yet. The input has to be read before the new contents take its
    // place.
    convert_file(Conversion::kBinaryToText, folder.file("bits"), folder.file("bits"));
    EXPECT_EQ(read_file(folder.file("bits")), "0000010111111111");
}

TEST_F(FileConversion, KeepsPermissionsAndFollowsALink) {
    write_file(folder.file("target.bin"), "old");
    // 0640 is not what a new file gets under the common umask of 022, so a replacement that forgot
    // to copy the mode would be noticed.
    chmod(folder.file("target.bin").c_str(), 0640);
    std::filesystem::create_symlink(folder.file("target.bin"), folder.file("link.bin"));
    write_file(folder.file("in.txt"), "01000001");
    convert_file(Conversion::kTextToBinary, folder.file("in.txt"), folder.file("link.bin"));
    // Replacing the name given would turn the link into a plain file and leave "old" in the
    // target. The link has to be resolved first, and its target written.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.bin")));
    EXPECT_EQ(read_file(folder.file("target.bin")), "A");
    struct stat st {};
    ASSERT_EQ(stat(folder.file("target.bin").c_str(), &st), 0);
    // The mask drops the file type from st_mode and keeps the permission bits with setuid, setgid
    // and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Runs the rest of a scope as an unprivileged user when the tests run as root, so that
// folder permissions apply.
class AsUnprivilegedUser {
  public:
    AsUnprivilegedUser() : was_root_(geteuid() == 0) {
        if (was_root_) {
            // The group goes first, because after seteuid the process no longer has the right to
            // take a foreign group. Only the effective ids change; the real user id stays root's,
            // which is what lets the destructor switch back.
            EXPECT_TRUE(setegid(65534) == 0 && seteuid(65534) == 0);
        }
    }
    ~AsUnprivilegedUser() {
        if (was_root_) {
            // The reverse order: root's rights come back first, then the group is set with them.
            EXPECT_TRUE(seteuid(0) == 0 && setegid(0) == 0);
        }
    }

  private:
    bool was_root_;
};

TEST_F(FileConversion, WritesInPlaceWhereReplacingTheFileWouldNotKeepIt) {
    write_file(folder.file("in.txt"), "0100000101000010");
    // A file with a second name: both names see the new contents.
    write_file(folder.file("a.bin"), "old contents");
    std::filesystem::create_hard_link(folder.file("a.bin"), folder.file("b.bin"));
    convert_file(Conversion::kTextToBinary, folder.file("in.txt"), folder.file("a.bin"));
    // Had a.bin been replaced by a new file, b.bin would still hold the old contents and the link
    // count below would be 1.
    EXPECT_EQ(read_file(folder.file("b.bin")), "AB");
    EXPECT_EQ(std::filesystem::hard_link_count(folder.file("a.bin")), 2u);
    // Without a temporary folder to keep the new contents in, the file stays as it was.
    write_file(folder.file("in2.txt"), "0100001101000100");
    // The in-place write keeps its new contents in a temporary folder first. A TMPDIR that does
    // not exist makes that step fail before a.bin is touched.
    setenv("TMPDIR", folder.file("missing").c_str(), 1);
    EXPECT_THROW(
        convert_file(Conversion::kTextToBinary, folder.file("in2.txt"), folder.file("a.bin")),
        FileError);
    // The variable belongs to the whole process and has to go before the in-place write into the
    // locked folder further down.
    unsetenv("TMPDIR");
    std::filesystem::remove(folder.file("in2.txt"));
    EXPECT_EQ(read_file(folder.file("b.bin")), "AB");

    // A writable file in a folder that is not writable.
    const std::string locked = folder.file("locked");
    std::filesystem::create_directory(locked);
    write_file(locked + "/out.bin", "old contents");
    write_file(locked + "/kept.bin", "kept");
    // The unprivileged user must be able to enter the folder and read in.txt, whatever umask the
    // tests were started with.
    chmod(folder.path().c_str(), 0755);
    chmod(folder.file("in.txt").c_str(), 0644);
    chmod((locked + "/out.bin").c_str(), 0666);
    // Without write permission the folder takes no new, renamed or removed entries, so out.bin can
    // only be written in place. This has to follow the creation of both files in it.
    chmod(locked.c_str(), 0555);
    {
        AsUnprivilegedUser user;
        convert_file(Conversion::kTextToBinary, folder.file("in.txt"), locked + "/out.bin");
        EXPECT_THROW(
            convert_file(Conversion::kTextToBinary, folder.file("in.txt"), locked + "/kept.bin"),
            FileError);
        // new.bin needs a new entry in the folder, and there is no existing file to write into
        // instead.
        EXPECT_THROW(
            convert_file(Conversion::kTextToBinary, folder.file("in.txt"), locked + "/new.bin"),
            FileError);
    }
    // The block above has ended, so the first user is back. The folder needs its write permission
    // again before its files can be deleted.
    chmod(locked.c_str(), 0755);
    EXPECT_EQ(read_file(locked + "/out.bin"), "AB");
    EXPECT_EQ(read_file(locked + "/kept.bin"), "kept");
    EXPECT_EQ(folder.listing(), "a.bin b.bin in.txt locked ");
}

TEST_F(FileConversion, WithoutReservationAFullDiskLeavesTheOldContents) {
    // 300 000 bytes give 2 400 000 characters of text, written over a 600 000-byte file
    // with a second name.
    write_file(folder.file("r300k.bin"), testing::random_bytes(300000, 3));
    const std::string old(600000, 'o');
    write_file(folder.file("old.bin"), old);
    std::filesystem::create_hard_link(folder.file("old.bin"), folder.file("link.bin"));
    // room is the size no file may pass. The text of 2 400 000 characters does not fit in 1 048
    // 576 but does in 4 194 304. The last case has just the 600 000 bytes the file already takes.
    const struct {
        off_t room;
        std::string input;
        bool fits;
    } cases[] = {
        {1 << 20, "r300k.bin", false},
        {off_t{4} << 20, "r300k.bin", true},
        // Shorter than the old contents: no room needed beyond them.
        {600000, "small.bin", true},
    };
    write_file(folder.file("small.bin"), std::string("\x05\xFF"));
    for (const auto& c : cases) {
        // Each case starts from the old contents, written before the disk limit applies.
        write_file(folder.file("old.bin"), old);
        // The real disk calls return at the end of each round, also when the conversion throws.
        DiskWithoutReservation disk(c.room);
        try {
            convert_file(Conversion::kBinaryToText, folder.file(c.input), folder.file("old.bin"));
            EXPECT_TRUE(c.fits) << c.input << " in " << c.room;
        } catch (const FileError& e) {
            EXPECT_FALSE(c.fits) << e.what();
            EXPECT_EQ(e.reason(), "No space left on device");
        }
        // Read through the second name, which shows the new contents only if the file itself was
        // written and not replaced.
        const std::string now = read_file(folder.file("link.bin"));
        if (c.fits) {
            EXPECT_EQ(now.size(), read_file(folder.file(c.input)).size() * 8) << c.input;
        } else {
            // Compared with == so that a failure does not print 600 000 characters.
            EXPECT_TRUE(now == old) << now.size() << " bytes after a failure in " << c.room;
        }
        EXPECT_EQ(std::filesystem::hard_link_count(folder.file("old.bin")), 2u);
    }
}

TEST_F(FileConversion, AReplacedFileKeepsItsGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another group needs root";
    write_file(folder.file("in.txt"), "01000001");
    write_file(folder.file("out.bin"), "old");
    // Neither id is that of the root process, so a replacement that kept its creator's ids would
    // fail the checks below.
    ASSERT_EQ(chown(folder.file("out.bin").c_str(), 65534, 65534), 0);
    convert_file(Conversion::kTextToBinary, folder.file("in.txt"), folder.file("out.bin"));
    struct stat st {};
    ASSERT_EQ(stat(folder.file("out.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(read_file(folder.file("out.bin")), "A");
}

TEST_F(FileConversion, AWriteProtectedFileIsReplacedOnlyWhenAllowed) {
    write_file(folder.file("in.txt"), "01000001");
    write_file(folder.file("ro.bin"), "old");
    // Everyone may create and rename in the folder. What stands in the way of replacing ro.bin is
    // then its own mode, not the folder's.
    chmod(folder.path().c_str(), 0777);
    chmod(folder.file("in.txt").c_str(), 0644);
    chmod(folder.file("ro.bin").c_str(), 0444);
    {
        AsUnprivilegedUser user;
        EXPECT_TRUE(is_write_protected(folder.file("ro.bin")));
        try {
            convert_file(Conversion::kTextToBinary, folder.file("in.txt"), folder.file("ro.bin"));
            ADD_FAILURE() << "a write-protected file was replaced";
        } catch (const FileError& e) {
            EXPECT_EQ(e.reason(), "Permission denied");
        }
        EXPECT_EQ(read_file(folder.file("ro.bin")), "old");
        // The same replacement with permission given. It works although the file cannot be opened
        // for writing, because putting a new file under an old name needs rights on the folder
        // only.
        OutputFile out(folder.file("ro.bin"), {.stop = {}, .replace_write_protected = true});
        out.write("B");
        out.commit();
    }
    EXPECT_EQ(read_file(folder.file("ro.bin")), "B");
    struct stat st {};
    ASSERT_EQ(stat(folder.file("ro.bin").c_str(), &st), 0);
    // The new file takes over the protection of the one it replaced.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(folder.listing(), "in.txt ro.bin ");
}

TEST_F(FileConversion, LinksToNoFileAreFollowedAndLoopsRefused) {
    write_file(folder.file("in.txt"), "01000001");
    // A relative target counts from the folder that holds the link, not from the current folder.
    // The chain is to-dangling, dangling, new.bin, and the last of them does not exist yet.
    std::filesystem::create_symlink("new.bin", folder.file("dangling"));
    std::filesystem::create_symlink(folder.file("dangling"), folder.file("to-dangling"));
    convert_file(Conversion::kTextToBinary, folder.file("in.txt"), folder.file("to-dangling"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("dangling")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("to-dangling")));
    EXPECT_EQ(read_file(folder.file("new.bin")), "A");

    // Each link points to the other, so following them never reaches a file. The conversion must
    // give up with the system's error for this and leave both links.
    std::filesystem::create_symlink("loop2", folder.file("loop1"));
    std::filesystem::create_symlink("loop1", folder.file("loop2"));
    try {
        convert_file(Conversion::kTextToBinary, folder.file("in.txt"), folder.file("loop1"));
        ADD_FAILURE() << "a link loop was written";
    } catch (const FileError& e) {
        EXPECT_EQ(e.reason(), "Too many levels of symbolic links");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("loop1")));
    EXPECT_EQ(folder.listing(), "dangling in.txt loop1 loop2 new.bin to-dangling ");
}

TEST_F(FileConversion, NamesUpToTheLongestAFolderTakes) {
    write_file(folder.file("in.txt"), "01000001");
    // 255 bytes is the usual limit for a name on Linux file systems. At that length a temporary
    // name cannot be the file's name with something added.
    for (const std::size_t length : {245u, 246u, 255u}) {
        const std::string name = folder.file(std::string(length, 'n'));
        convert_file(Conversion::kTextToBinary, folder.file("in.txt"), name);
        EXPECT_EQ(read_file(name), "A") << length;
        // Replacing it works too.
        convert_file(Conversion::kTextToBinary, folder.file("in.txt"), name);
        std::filesystem::remove(name);
    }
    EXPECT_EQ(folder.listing(), "in.txt ");
}

TEST(TextCounts, FewBitsAmongOtherCharactersAreNoticed) {
    // Blanks and line ends count as neither kind: "bits: 0101" has 4 bits and 5 others, the four
    // letters and the colon. Four bits among five others are not few, one among ten is. An empty
    // text gives no warning.
    const struct {
        std::string text;
        std::uint64_t bits, others;
        bool few;
    } cases[] = {
        {"0101 1100\r\n", 8, 0, false},
        {"", 0, 0, false},
        {"bits: 0101", 4, 5, false},
        {"hello world 1", 1, 10, true},
        {std::string("\x00\xFF\x30\x7F\x80\x81", 6), 1, 5, true},
    };
    for (const auto& c : cases) {
        TextCounts counts;
        count_text(c.text, counts);
        EXPECT_EQ(counts.bits, c.bits) << c.text;
        EXPECT_EQ(counts.others, c.others) << c.text;
        EXPECT_EQ(few_bits(counts), c.few) << c.text;
    }
}

TEST_F(FileConversion, FailuresNameTheFileAndLeaveTheOutputAlone) {
    write_file(folder.file("in.txt"), "0101");
    write_file(folder.file("out.bin"), "keep");
    std::filesystem::create_directory(folder.file("sub"));
    // action, path and reason are the three parts of a FileError, from which what() builds its
    // sentence.
    struct Case {
        std::string in, out, action, path, reason;
    };
    // An input problem names the input, an output problem the output. For nowhere/out.bin the
    // error names the whole path asked for, not the folder that does not exist.
    const Case cases[] = {
        {folder.file("missing.txt"), folder.file("out.bin"), "open", folder.file("missing.txt"),
         "No such file or directory"},
        {folder.file("sub"), folder.file("out.bin"), "open", folder.file("sub"), "Is a directory"},
        {folder.file("in.txt"), folder.file("nowhere/out.bin"), "create",
         folder.file("nowhere/out.bin"), "No such file or directory"},
        {folder.file("in.txt"), folder.file("sub"), "replace", folder.file("sub"),
         "Is a directory"},
    };
    for (const auto& c : cases) {
        try {
            convert_file(Conversion::kTextToBinary, c.in, c.out);
            ADD_FAILURE() << "no error for " << c.in << " -> " << c.out;
        } catch (const FileError& e) {
            EXPECT_EQ(e.action(), c.action);
            EXPECT_EQ(e.path(), c.path);
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(std::string(e.what()),
                      "cannot " + c.action + " '" + c.path + "': " + c.reason);
        }
    }
    // Two of the cases had out.bin as their output and failed on the input, so it must not have
    // been emptied before the input was open.
    EXPECT_EQ(read_file(folder.file("out.bin")), "keep");
    EXPECT_EQ(folder.listing(), "in.txt out.bin sub ");
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("sub")));
}

}  // namespace
}  // namespace korvane

/*
 * Checks how a key script's text becomes keys and how those keys reach a reading program. The
 * first two tests call the parser directly with tables of text and expected keys or errors. The
 * fixture tests write a script to a temporary file, then load it by path or through QUARVEL_KEYS,
 * and one reads the keys back with getch(). Keyboard state and environment variables belong to the
 * whole process, so the fixture clears them after each test.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace quarvel {

namespace {

// Going through unsigned char keeps a byte above 0x7F from turning into a negative code where char
// is signed.
ScriptKey ch(char c) {
    return ScriptKey{static_cast<unsigned char>(c), false};
}
// The true flag marks a key that getch() delivers in two reads, a 0 and then this code.
ScriptKey ext(int scan) {
    return ScriptKey{scan, true};
}

struct ParseCase {
    const char* text;
    std::vector<ScriptKey> keys;
};

TEST(KeyScript, ParsesTextAndKeyNames) {
    // Blanks, tabs and line ends between keys are dropped, so a typed space has to be written
    // <SPACE>. Names match in lower or mixed case too.
    const ParseCase cases[] = {
        {"RESULT.DAT<ENTER>",
         {ch('R'), ch('E'), ch('S'), ch('U'), ch('L'), ch('T'), ch('.'), ch('D'), ch('A'), ch('T'),
          ch('\r')}},
        {"  a \n\t b \r\n", {ch('a'), ch('b')}},
        {"<SPACE><BKSP><ESC><ENTER>", {ch(' '), ch('\b'), ch('\x1b'), ch('\r')}},
        {"<F1> <F10>\n<UP><DOWN><LEFT><RIGHT><ALT-X>",
         {ext(59), ext(68), ext(72), ext(80), ext(75), ext(77), ext(45)}},
        {"<enter><Alt-x>", {ch('\r'), ext(45)}},
        {"y!@#\\~", {ch('y'), ch('!'), ch('@'), ch('#'), ch('\\'), ch('~')}},
        // A '<' that opens no name is typed as it stands.
        {"<>", {ch('<'), ch('>')}},
        {"a<b", {ch('a'), ch('<'), ch('b')}},
        {"< ENTER >", {ch('<'), ch('E'), ch('N'), ch('T'), ch('E'), ch('R'), ch('>')}},
        {"<<ESC>", {ch('<'), ch('\x1b')}},
        {"", {}},
    };
    for (const ParseCase& c : cases) {
        std::vector<ScriptKey> keys;
        std::string error;
        EXPECT_TRUE(parse_key_script(c.text, &keys, &error)) << c.text << ": " << error;
        EXPECT_EQ(keys, c.keys) << c.text;
    }
}

TEST(KeyScript, RefusesUnknownNamesAndUntypableCharacters) {
    const struct {
        const char* text;
        const char* error_start;
    } cases[] = {
        {"<F2>", "line 1: unknown key <F2> (the keys are <ENTER> <ESC>"},
        {"a\nb\n  <PGUP>", "line 3: unknown key <PGUP>"},
        {"<ALT-Y>", "line 1: unknown key <ALT-Y>"},
        {"caf\xc3\xa9", "line 1: character 0xC3 cannot be typed"},
        {"\n\x01", "line 2: character 0x01 cannot be typed"},
    };
    for (const auto& c : cases) {
        // The list starts with a key in it, so the emptiness check below proves that a failed
        // parse discards what the caller passed in.
        std::vector<ScriptKey> keys{ch('x')};
        std::string error;
        EXPECT_FALSE(parse_key_script(c.text, &keys, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(keys.empty());
    }
    // A huge unknown name is cut in the error.
    std::vector<ScriptKey> keys;
    std::string error;
    EXPECT_FALSE(parse_key_script("<" + std::string(1'000'000, 'Q') + ">", &keys, &error));
    EXPECT_EQ(error.rfind("line 1: unknown key <QQQQ", 0), 0u) << error.substr(0, 80);
    EXPECT_LT(error.size(), 200u);
}

class KeyScriptFile : public ::testing::Test {
  protected:
    void SetUp() override { reset_keyboard(); }
    void TearDown() override {
        reset_keyboard();
        std::remove(path_.c_str());
        unsetenv("QUARVEL_KEYS");
        unsetenv("QUARVEL_SNAPSHOTS");
    }
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test loads it.
    void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

    // Named after the running test, so the tests here do not share a script file.
    std::string path_ = ::testing::TempDir() +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".keys";
};

TEST_F(KeyScriptFile, EnvironmentScriptIsTypedAtWaits) {
    write("n<F1>\n");
    setenv("QUARVEL_KEYS", path_.c_str(), 1);
    std::string error;
    ASSERT_TRUE(start_automation_from_environment(&error)) << error;
    EXPECT_EQ(getch(), 'n');
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), key::F1);
}

TEST_F(KeyScriptFile, ErrorsNameTheFile) {
    write("ok\n<HOME>");
    std::string error;
    EXPECT_FALSE(load_key_script(path_, &error));
    EXPECT_EQ(error, "key script " + path_ +
                         ": line 2: unknown key <HOME> (the keys are <ENTER> <ESC> <SPACE> <BKSP> "
                         "<F1> <F10> <UP> <DOWN> <LEFT> <RIGHT> <ALT-X>)");
    const std::string missing = ::testing::TempDir() + "no_such.keys";
    EXPECT_FALSE(load_key_script(missing, &error));
    EXPECT_EQ(error, "key script " + missing + ": cannot be read: No such file or directory");
    setenv("QUARVEL_KEYS", missing.c_str(), 1);
    EXPECT_FALSE(start_automation_from_environment(&error));
    const std::string folder = ::testing::TempDir();
    EXPECT_FALSE(load_key_script(folder, &error));
    EXPECT_EQ(error, "key script " + folder + ": is a directory");
    // An endless script is read up to the bound and refused.
    EXPECT_FALSE(load_key_script("/dev/zero", &error));
    EXPECT_EQ(error, "key script /dev/zero: longer than 16777216 bytes");
}

}  // namespace

}  // namespace quarvel

// Keys typed by a script, for tests, CI and anyone scripting the program.
//
// Script text: characters are typed as they stand; <ENTER>, <ESC>, <SPACE>,
// <BKSP>, <F1>, <F10>, <UP>, <DOWN>, <LEFT>, <RIGHT> and <ALT-X> are those keys;
// white space between tokens is ignored (a space is typed only as <SPACE>).
// A '<' that does not open a <NAME> is typed as it stands.
//
// Scripted keys are typed only while the program waits for a key. When they run
// out the keyboard gives Alt-X, then Esc (for a wait that ignores Alt-X), and a
// program that still asks for a key ends with status 3 and a line on standard
// error naming the wait. A headless run without a script behaves as one with an
// empty script, so no run can hang.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// One key of a script: a character code, or the scan code of an extended key.
struct ScriptKey {
    int code = 0;
    bool extended = false;
    bool operator==(const ScriptKey&) const = default;
};

// Parses script text. False with `error` set to one line (naming the script
// line and the token) when a name is unknown or a character cannot be typed.
bool parse_key_script(std::string_view text, std::vector<ScriptKey>* keys, std::string* error);

// The longest key script read.
constexpr std::size_t kMostKeyScriptBytes = std::size_t{16} << 20;

// Reads and parses the script file at `path` (up to kMostKeyScriptBytes) and
// makes it the keyboard's script.
bool load_key_script(const std::string& path, std::string* error);

// Makes `keys` the keyboard's script, from its first key.
void set_key_script(std::vector<ScriptKey> keys);

// Forgets the script and its ending: keys come from the window again.
void clear_key_script();

// Takes the key script `keys` and the snapshot folder `snapshots` (a PNG of
// the screen at each wait), each from QUARVEL_KEYS=FILE and
// QUARVEL_SNAPSHOTS=DIR when empty. False with `error` set when either cannot
// be used; the program prints the error and ends with a non-zero status.
bool start_automation_from_environment(std::string* error, const std::string& keys = {},
                                       const std::string& snapshots = {});

// The keyboard's side. True when waits take their keys from the script: a
// script is loaded, or `window_keyboard` is false (no window to type in).
bool keys_scripted(bool window_keyboard);

// Queues the next scripted key, or the next key of the ending once the script
// has run out; past the ending, ends the program with status 3.
void type_scripted_key();

}  // namespace quarvel

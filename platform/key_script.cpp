/*
 * Turns script text into a list of keys and feeds them to the keyboard's queue one key at a time.
 * Loading reads and parses the whole file before it replaces the current script, so a file that
 * fails leaves the earlier script in place. The list, the position in it and the step of the
 * ending are shared state that setting or clearing a script resets together. The keyboard asks
 * keys_scripted when its queue is empty, and calls type_scripted_key if the answer is true.
 */
#include "platform/key_script.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/snapshots.h"

namespace quarvel {

namespace {

struct NamedKey {
    const char* name;
    ScriptKey key;
};

// Names must be in upper case here, since find_named_key raises only the script's side before
// comparing. The flag is true for scan codes, which are queued after a 0.
constexpr NamedKey kNamedKeys[] = {
    {"ENTER", {key::Enter, false}},    {"ESC", {key::Esc, false}},   {"SPACE", {key::Space, false}},
    {"BKSP", {key::Backspace, false}}, {"F1", {key::F1, true}},      {"F10", {key::F10, true}},
    {"UP", {key::Up, true}},           {"DOWN", {key::Down, true}},  {"LEFT", {key::Left, true}},
    {"RIGHT", {key::Right, true}},     {"ALT-X", {key::AltX, true}},
};

// Ignores case, so "enter" finds ENTER, while "ENT" fails on its length. The result points into
// the constant table and stays valid.
const NamedKey* find_named_key(std::string_view name) {
    for (const NamedKey& named : kNamedKeys) {
        std::string_view known = named.name;
        if (known.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            same = std::toupper(static_cast<unsigned char>(name[i])) == known[i];
        }
        if (same) return &named;
    }
    return nullptr;
}

bool is_name_char(char c) {
    // The cast matters: isalnum is undefined for the negative values a plain char above 0x7f can
    // have.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

std::string known_names() {
    std::string names;
    for (const NamedKey& named : kNamedKeys) {
        if (!names.empty()) names += ' ';
        names += '<';
        names += named.name;
        names += '>';
    }
    return names;
}

// The loaded script, the next key to type and the steps of its ending.
std::vector<ScriptKey> script;
std::size_t next_key = 0;
// Kept apart from the list's size, because a loaded script with no keys still takes over from the
// window.
bool loaded = false;
int ending_step = 0;

}  // namespace

bool parse_key_script(std::string_view text, std::vector<ScriptKey>* keys, std::string* error) {
    keys->clear();
    int line = 1;
    // Drops the keys gathered so far, so a failed parse leaves an empty list and not the first
    // part of a script.
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(line) + ": " + why;
        keys->clear();
        return false;
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A newline is never part of a name, so each one passes here once and the count stays
        // right for errors.
        if (c == '\n') ++line;
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        if (c == '<') {
            std::size_t end = i + 1;
            while (end < text.size() && is_name_char(text[end])) ++end;
            // In "<F1>" at i = 0, end stops at 3 and the name is the two characters from 1. For
            // "<>" or "<UP" the test fails, and the '<' goes on to be typed as a plain character.
            if (end > i + 1 && end < text.size() && text[end] == '>') {
                const std::string_view name = text.substr(i + 1, end - i - 1);
                const NamedKey* named = find_named_key(name);
                if (!named) {
                    // A long name is cut: the error stays one short line.
                    constexpr std::size_t kShown = 24;
                    std::string shown(name.substr(0, kShown));
                    if (name.size() > kShown) shown += "...";
                    return fail("unknown key <" + shown + "> (the keys are " + known_names() + ")");
                }
                keys->push_back(named->key);
                i = end + 1;
                continue;
            }
        }
        // White space was skipped above, so this refuses the other control characters, DEL and
        // each byte of a non-ASCII UTF-8 letter.
        if (c < 0x21 || c > 0x7e) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", c);
            return fail(std::string("character ") + code + " cannot be typed");
        }
        keys->push_back(ScriptKey{c, false});
        ++i;
    }
    return true;
}

bool load_key_script(const std::string& path, std::string* error) {
    struct stat st;
    // A directory may open as a stream and fail only when read, so it gets its own message here.
    // If stat itself fails, the open below reports the reason.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (error) *error = "key script " + path + ": is a directory";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "key script " + path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    // A script may come through a pipe; an endless one (/dev/zero) is refused.
    std::string text(kMostKeyScriptBytes + 1, '\0');
    // Asks for one byte more than the limit, so a full buffer proves the file too long. A shorter
    // file sets the stream's eof and fail bits, which is normal here; only the bad bit counts as
    // an error.
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) {
        if (error) *error = "key script " + path + ": cannot be read";
        return false;
    }
    // Cuts off the unused zero bytes, which the parser would refuse as characters that cannot be
    // typed.
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMostKeyScriptBytes) {
        if (error)
            *error = "key script " + path + ": longer than " + std::to_string(kMostKeyScriptBytes) +
                     " bytes";
        return false;
    }
    std::vector<ScriptKey> keys;
    std::string why;
    if (!parse_key_script(text, &keys, &why)) {
        if (error) *error = "key script " + path + ": " + why;
        return false;
    }
    set_key_script(std::move(keys));
    return true;
}

void set_key_script(std::vector<ScriptKey> keys) {
    script = std::move(keys);
    next_key = 0;
    loaded = true;
    ending_step = 0;
}

void clear_key_script() {
    script.clear();
    next_key = 0;
    loaded = false;
    ending_step = 0;
}

bool start_automation_from_environment(std::string* error, const std::string& keys,
                                       const std::string& snapshots) {
    // The value given, else the variable's; empty when neither is set.
    const auto chosen = [](const std::string& given, const char* variable) {
        // A variable set to an empty string counts as unset.
        const char* value = std::getenv(variable);
        return !given.empty() ? given : std::string(value ? value : "");
    };
    // This local holds a path and hides the list of the same name. If the snapshot folder fails
    // afterwards, the script loaded here stays in force.
    const std::string script = chosen(keys, "QUARVEL_KEYS");
    if (!script.empty() && !load_key_script(script, error)) return false;
    const std::string folder = chosen(snapshots, "QUARVEL_SNAPSHOTS");
    if (!folder.empty() && !set_snapshot_directory(folder, error)) return false;
    return true;
}

bool keys_scripted(bool window_keyboard) {
    return loaded || !window_keyboard;
}

// Each call queues one key, as one or two codes. With a script of one key, the first call types
// it, the second gives Alt-X, the third Esc and the fourth ends the program.
void type_scripted_key() {
    if (next_key < script.size()) {
        const ScriptKey& next = script[next_key++];
        if (next.extended) {
            push_extended_key(next.code);
        } else {
            push_key(next.code);
        }
        return;
    }
    switch (ending_step++) {
        case 0:
            push_extended_key(key::AltX);
            return;
        case 1:
            push_key(key::Esc);
            return;
        default:
            quarvel::end_program(3, std::string("key script ended: the program still waits for a "
                                                "key in ") +
                                        current_wait_name() + "\n");
    }
}

}  // namespace quarvel

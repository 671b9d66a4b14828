// The key-script parser: parsed keys rendered as a script and parsed again
// give the same keys.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using quarvel::ScriptKey;

struct Named {
    std::string name;
    ScriptKey key;
};

// The names a script may use, with their keys as the parser gives them.
const std::vector<Named>& named_keys() {
    static const std::vector<Named> named = [] {
        std::vector<Named> out;
        for (const char* name : {"ENTER", "ESC", "SPACE", "BKSP", "F1", "F10", "UP", "DOWN", "LEFT",
                                 "RIGHT", "ALT-X"}) {
            std::vector<ScriptKey> keys;
            std::string error;
            FUZZ_CHECK(quarvel::parse_key_script(std::string("<") + name + ">", &keys, &error));
            FUZZ_CHECK(keys.size() == 1);
            out.push_back({name, keys[0]});
        }
        return out;
    }();
    return named;
}

std::string render(const std::vector<ScriptKey>& keys) {
    std::string text;
    for (const ScriptKey& key : keys) {
        bool done = false;
        for (const Named& named : named_keys()) {
            if (named.key == key) {
                text += "<" + named.name + ">";
                done = true;
                break;
            }
        }
        if (done) continue;
        FUZZ_CHECK(!key.extended);
        FUZZ_CHECK(key.code > 0 && key.code < 256);
        text += static_cast<char>(key.code);
        // A blank after '<' keeps it from opening a name with what follows.
        if (key.code == '<') text += ' ';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptKey> keys;
    std::string error;
    if (!quarvel::parse_key_script(text, &keys, &error)) {
        FUZZ_CHECK(!error.empty() && error.find('\n') >= error.size() - 1);
        return 0;
    }
    std::vector<ScriptKey> again;
    FUZZ_CHECK(quarvel::parse_key_script(render(keys), &again, &error));
    FUZZ_CHECK(again == keys);
    return 0;
}

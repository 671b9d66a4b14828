// One scene of a tour: a key script typed into a drawing, and the screen of
// each wait kept as OUT/<scene>-<n>.png.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/snapshots.h"

namespace quarvel {

// Runs `draw` with `keys` typed and returns the number of pictures written.
inline int snapshots_of(const char* keys, const std::filesystem::path& out,
                        const std::string& scene, const std::function<void()>& draw) {
    namespace fs = std::filesystem;
    std::vector<ScriptKey> script;
    std::string error;
    if (!parse_key_script(keys, &script, &error)) end_program(1, error + "\n");
    clear_keys();
    set_key_script(script);
    const fs::path snaps = fs::current_path() / "snaps";
    fs::remove_all(snaps);
    if (!set_snapshot_directory(snaps.string(), &error)) end_program(1, error + "\n");
    draw();
    set_snapshot_directory("", nullptr);
    clear_key_script();
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(snaps)) {
        const std::string n = entry.path().stem().string().substr(4);
        fs::copy_file(entry.path(), out / (scene + "-" + n + ".png"),
                      fs::copy_options::overwrite_existing);
        ++pictures;
    }
    return pictures;
}

}  // namespace quarvel

// The archive's tours: scenes played with key scripts in a scratch folder,
// the screen of each wait kept as DIR/<layout>/<scene>-<n>.png, in every
// tour variant.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/snapshots.h"
#include "tests/tour_variants.h"

namespace quarvel {

// Writes `text` into the file `name` of the current folder.
inline void write_scene_file(const std::string& name, const char* text) {
    if (std::FILE* f = std::fopen(name.c_str(), "w")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

// Empties the current folder, types `keys` while `scene` runs with
// snapshots on, and copies them as out/<name>-<n>.png. The pictures kept.
inline int play_scene(const char* name, const char* keys, const std::filesystem::path& out,
                      const std::function<void()>& scene) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    std::vector<ScriptKey> script;
    std::string error;
    if (!parse_key_script(keys, &script, &error)) end_program(1, error + "\n");
    clear_keys();
    set_key_script(script);
    const fs::path snaps = fs::current_path() / "snaps";
    if (!set_snapshot_directory(snaps.string(), &error)) end_program(1, error + "\n");
    scene();
    set_snapshot_directory("", nullptr);
    clear_key_script();
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(snaps)) {
        const std::string n = entry.path().stem().string().substr(4);
        fs::copy_file(entry.path(), out / (std::string(name) + "-" + n + ".png"),
                      fs::copy_options::overwrite_existing);
        ++pictures;
    }
    return pictures;
}

// Plays every scene (`play(scene, out)` gives the pictures kept) in every
// variant, in a scratch folder under `dir`; a scene without a picture fails
// the tour.
template <typename Scene, std::size_t scenes>
int scene_tour(const std::filesystem::path& dir, const char* program, const Scene (&scene)[scenes],
               int (*play)(const Scene&, const std::filesystem::path&)) {
    namespace fs = std::filesystem;
    const fs::path scratch = dir / "scratch";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path home = fs::current_path();
    fs::current_path(scratch);
    int written = 0;
    for (const TourVariant& variant : kTourVariants) {
        open_tour_variant(variant);
        const fs::path out = dir / variant.name;
        fs::create_directories(out);
        for (std::size_t i = 0; i < scenes; ++i) {
            const int pictures = play(scene[i], out);
            if (pictures == 0) {
                std::fprintf(stderr, "%s: %s/%s: no window waited\n", program, variant.name,
                             scene[i].name);
                return 1;
            }
            written += pictures;
        }
        closegraph();
    }
    fs::current_path(home);
    fs::remove_all(scratch);
    std::printf("%d pictures in %s\n", written, dir.string().c_str());
    return 0;
}

}  // namespace quarvel

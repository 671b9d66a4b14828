// The scenes of a tour: a key script typed into a drawing, and the screen of
// each wait kept as OUT/<scene>-<n>.png, in every variant.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// Empties the current folder: a scene that starts from no files.
inline void empty_current_folder() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
}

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

// Plays every scene (with its `name`) in every variant on a fresh state and
// surface, in a scratch folder under `dir`, keeping the pictures in
// dir/<variant>; 1 when a scene waited for no key.
template <typename Scenes, typename Play>
int tour_scenes(const std::filesystem::path& dir, const char* program, const Scenes& scenes,
                Play play) {
    namespace fs = std::filesystem;
    const fs::path scratch = dir / "scratch";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path home = fs::current_path();
    fs::current_path(scratch);
    int written = 0;
    for (const TourVariant& variant : kTourVariants) {
        const fs::path out = dir / variant.name;
        fs::create_directories(out);
        for (const auto& scene : scenes) {
            open_tour_variant(variant);
            const int pictures = play(scene, out);
            closegraph();
            // Every window the scene opened gave its area back and freed its slot.
            const ImageSlot* slots[] = {
                &state().firstimage,   &state().secondimage,  &state().thirdimage,
                &state().fourthimage,  &state().fifthimage,   &state().sixthimage,
                &state().seventhimage, &state().eighthimage,  &state().ninthimage,
                &state().tenthimage,   &state().eleventhimage};
            for (std::size_t k = 0; k < std::size(slots); ++k)
                if (!slots[k]->empty()) {
                    std::fprintf(stderr, "%s: %s/%s: screen-save slot %zu still holds a window\n",
                                 program, variant.name, scene.name, k + 1);
                    return 1;
                }
            if (pictures == 0) {
                std::fprintf(stderr, "%s: %s/%s: no window waited\n", program, variant.name,
                             scene.name);
                return 1;
            }
            written += pictures;
        }
    }
    fs::current_path(home);
    fs::remove_all(scratch);
    std::printf("%d pictures in %s\n", written, dir.string().c_str());
    return 0;
}

}  // namespace quarvel

/*
 * Saves numbered PNG pictures of the surface into one chosen folder. Both functions share the
 * folder and the count: choosing a folder resets them, and each successful write moves the count
 * on by one.
 */
#include "platform/snapshots.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/program_end.h"
#include "platform/surface.h"

namespace quarvel {

namespace {

std::string directory;
int written = 0;

}  // namespace

bool set_snapshot_directory(const std::string& dir, std::string* error) {
    // The reset comes before the checks, so a folder that fails them leaves snapshots off instead
    // of going on in the previous one.
    written = 0;
    directory.clear();
    if (dir.empty()) return true;
    std::error_code failure;
    std::filesystem::create_directories(dir, failure);
    if (!failure && !std::filesystem::is_directory(dir, failure)) {
        failure = std::make_error_code(std::errc::not_a_directory);
    }
    if (failure) {
        if (error) *error = "snapshot folder " + dir + ": " + failure.message();
        return false;
    }
    directory = dir;
    return true;
}

void write_wait_snapshot() {
    if (directory.empty() || surface_view().pixels == nullptr) return;
    char name[32];
    std::snprintf(name, sizeof name, "snap%04d.png", written + 1);
    std::string error;
    if (!write_surface_png((std::filesystem::path(directory) / name).string(), &error)) {
        quarvel::end_program(1, "snapshot failed: " + error + "\n");
    }
    ++written;
}

}  // namespace quarvel

// Snapshots of the screen while the program waits for a key: DIR/snap0001.png,
// DIR/snap0002.png, ... (QUARVEL_SNAPSHOTS=DIR).
#pragma once

#include <string>

namespace quarvel {

// Starts writing snapshots into `dir`, creating it when missing, and numbers
// them from 0001 again; an empty `dir` stops them. False with `error` set when
// `dir` cannot be used.
bool set_snapshot_directory(const std::string& dir, std::string* error);

// Writes the next snapshot of the open surface (nothing while snapshots are off
// or no surface is open). A snapshot that cannot be written ends the program
// with one line on standard error and status 1.
void write_wait_snapshot();

}  // namespace quarvel

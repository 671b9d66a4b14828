// The tours' check that every window gives the screen back as it found it:
// while recording, each saved area keeps a copy of the whole screen, and the
// screen after the area is put back must equal it, pixel for pixel, outside
// the other windows still open.
#pragma once

#include <vector>

#include "state/program_state.h"
#include "ui/window.h"

namespace quarvel {

struct UnrestoredWindow {
    Rect area;     // the window's saved area
    Rect changed;  // the bounds of the pixels that differ after it closed
    int pixels = 0;
};

// Starts recording, with nothing recorded, or stops it (what was recorded is kept).
void audit_windows(bool on);
// What was recorded since recording started.
const std::vector<UnrestoredWindow>& unrestored_windows();

// Called by save_area and restore_area.
void note_area_saved(const ImageSlot& slot, const Rect& area);
void note_area_restored(const ImageSlot& slot);

}  // namespace quarvel

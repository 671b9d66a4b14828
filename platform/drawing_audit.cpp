/*
 * Collects cut-off texts and off-screen pixel counts in file-level state while recording is on;
 * the note functions add to it and the getters return references to it, so a restart empties what
 * callers hold.
 */
#include "platform/drawing_audit.h"

#include "platform/graphics.h"

namespace quarvel {

namespace {
bool recording = false;
std::vector<CutText> recorded;
OffScreen beyond;
}  // namespace

void audit_drawing(bool on) {
    recording = on;
    if (on) {
        recorded.clear();
        beyond = {};
    }
}

const std::vector<CutText>& cut_texts() {
    return recorded;
}

const OffScreen& off_screen() {
    return beyond;
}

void note_text(const char* text, int x, int y, int outside) {
    if (!recording || outside == 0) return;
    viewporttype v;
    getviewsettings(&v);
    recorded.push_back({text, x, y, v.left, v.top, v.right, v.bottom, outside});
}

void note_off_screen(int x, int y, long pixels) {
    if (!recording || pixels == 0) return;
    // A zero count marks the first shape, whose place is kept.
    if (beyond.pixels == 0) beyond.first_x = x, beyond.first_y = y;
    beyond.pixels += pixels;
}

}  // namespace quarvel

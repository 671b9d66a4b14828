/*
 * Collects texts that lost pixels, each copied together with the viewport set at that moment, so
 * an entry stays true after the caller changes either.
 */
#include "platform/text_audit.h"

#include "platform/graphics.h"

namespace quarvel {

namespace {
bool recording = false;
std::vector<CutText> recorded;
}  // namespace

void audit_text(bool on) {
    recording = on;
    if (on) recorded.clear();
}

const std::vector<CutText>& cut_texts() {
    return recorded;
}

void note_text(const char* text, int x, int y, int outside) {
    if (!recording || outside == 0) return;
    viewporttype v;
    getviewsettings(&v);
    recorded.push_back({text, x, y, v.left, v.top, v.right, v.bottom, outside});
}

}  // namespace quarvel

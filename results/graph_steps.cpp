/*
 * Places labels by character count and draws flat outlined bars, leaving the fill style changed.
 */
#include "results/graph_steps.h"

#include <cstring>

#include "platform/graphics.h"

namespace quarvel {

int centred_start(int x, const char* text) {
    // Halving drops an odd character: five at x = 100 start at 82.
    return x - 9 * static_cast<int>(std::strlen(text) / 2);
}

void centred_label(int x, int y, const char* text) {
    outtextxy(centred_start(x, text), y, text);
}

void outlined_bar(int left, int top, int right, int bottom, int fill) {
    if (fill == kNoFill)
        setfillstyle(EMPTY_FILL, BLACK);
    else
        setfillstyle(SOLID_FILL, fill);
    bar3d(left, top, right, bottom, 0, 0);
}

}  // namespace quarvel

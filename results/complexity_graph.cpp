#include "results/complexity_graph.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/graphics.h"
#include "results/graph_steps.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr int8_t kGraphMessages = 26;

enum class Side { Left, Middle, Right };

struct Marker {
    Side side;
    int pos;
};

// Where complexity cx stands: between the threshold thr (at x1 + L/6) and
// high = 2 * avglc - thr (at five sixths), scaled so that avglc falls in the
// middle; outside them, in the middle of the end piece on its side. Without
// a stretch between them (avglc <= thr) every count from thr up is at the right.
Marker marker_of(int x1, int L, int32_t cx, double thr, int32_t avglc) {
    const double high = 2.0 * avglc - thr;
    if (cx < thr) return {Side::Left, x1 + L / 24};
    if (cx > high || high <= thr) return {Side::Right, x1 + 23 * L / 24};
    return {Side::Middle,
            x1 + L / 6 + static_cast<int>(std::floor(2.0 * L * (cx - thr) / (3 * (high - thr))))};
}

}  // namespace

void sqcxresults(int16_t x1, int16_t y1, int16_t length) {
    const int L = length;
    const bool pretty = state().prettycolors != 0;
    read_message_file(kGraphMessages);
    const double thr = std::atof(fields().str4);
    const int32_t cx = static_cast<int32_t>(std::atol(fields().str3));

    const Rect frame{x1 - 40, y1 - 90, x1 + L + 40, y1 + 90};
    clear_area(frame);
    tint(LIGHTGREEN);
    rectangle(frame.left, frame.top, frame.right, frame.bottom);

    // The scale in three pieces: the two end pieces and the stretch between.
    const int twelfth = L / 12;
    tint(WHITE);
    const int fill = pretty ? GREEN : kNoFill;
    outlined_bar(x1, y1, x1 + twelfth, y1 + 11, fill);
    outlined_bar(x1 + twelfth + 4, y1, x1 + 11 * twelfth - 4, y1 + 11, fill);
    outlined_bar(x1 + 11 * twelfth, y1, x1 + L, y1 + 11, fill);

    const int threshold_x = x1 + L / 6, expected_x = x1 + L / 2;
    const int mark = pretty ? RED : kNoFill;
    tint(RED);
    for (const int x : {threshold_x, expected_x}) outlined_bar(x - 1, y1 + 12, x, y1 + 18, mark);

    tint(LIGHTCYAN);
    draw_message_lines({{4, threshold_x - 40, y1 + 40}, {7, threshold_x - 20, y1 + 55}});
    tint(LIGHTGREEN);
    draw_message_lines({{5, expected_x - 35, y1 + 40}, {7, expected_x - 20, y1 + 55}});
    tint(WHITE);
    centred_label(threshold_x, y1 + 25, fields().str4);
    char expected[12];
    std::snprintf(expected, sizeof expected, "%ld", static_cast<long>(fields().avglc));
    centred_label(expected_x, y1 + 25, expected);

    const Marker m = marker_of(x1, L, cx, thr, fields().avglc);
    tint(RED);
    outlined_bar(m.pos - 1, y1 - 11, m.pos + 1, y1 - 1, mark);
    // The title and the count above the marker, kept inside the frame at the ends.
    const char* count = fields().str3;
    const int ends = 9 * static_cast<int>(std::strlen(count));
    const int title_x = m.side == Side::Middle ? m.pos - 85
                        : m.side == Side::Left ? x1 - 36
                                               : x1 + L - 135;
    const int count_x = m.side == Side::Middle ? centred_start(m.pos, count)
                        : m.side == Side::Left ? x1
                                               : x1 + L - ends;
    tint(LIGHTMAGENTA);
    draw_message_line(6, title_x, y1 - 50);
    tint(WHITE);
    outtextxy(count_x, y1 - 30, count);
    setfillstyle(EMPTY_FILL, BLACK);
    tint(LIGHTGRAY);
}

}  // namespace quarvel

// The screen variants the tours draw in: the two layouts in colour and the
// 640x480 layout in monochrome.
#pragma once

#include <cstdint>

#include "platform/graphics.h"
#include "state/program_state.h"

namespace quarvel {

struct TourVariant {
    const char* name;  // the folder of its pictures
    int vga, pretty;
};
inline constexpr TourVariant kTourVariants[] = {
    {"640x480", 1, 1}, {"640x350", 0, 1}, {"mono", 1, 0}};

// A fresh program state in the variant's settings and a surface of its layout.
inline void open_tour_variant(const TourVariant& variant) {
    reset_state();
    state.vgascreen = static_cast<int8_t>(variant.vga);
    state.prettycolors = static_cast<int8_t>(variant.pretty);
    int driver = variant.vga ? VGA : EGA, mode = variant.vga ? VGAHI : EGAHI;
    initgraph(&driver, &mode, "");
}

}  // namespace quarvel

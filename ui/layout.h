// A screen's coordinates in the two layouts, side by side in one table:
// 640x480 first, 640x350 second; vgascreen picks one.
#pragma once

#include "state/program_state.h"

namespace quarvel {

template <typename T>
struct ByLayout {
    T vga;  // 640x480
    T ega;  // 640x350
    const T& get() const { return state().vgascreen ? vga : ega; }
};

}  // namespace quarvel

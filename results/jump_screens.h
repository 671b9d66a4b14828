// The Linear Complexity test's jump screens: the number of jumps of the
// linear complexity profile on a normal curve, the sizes of the jumps on a
// chi-square curve, the window that says the sizes are not investigated and
// the one that says why 9 jumps or fewer have no screens. They read the
// test's result fields (str2, str6, str7, str9, str10, str11, muspecific1,
// chinu, chiprob, chistart) and inbuffer.
//
// The screens replace the whole screen, save nothing and wait for no key.
// The result menu's entry runs them as follows:
//   if Fgt9 is clear, openfewjumpswindow(); getescapekey();
//   else result65(); setcolor(7); getescapeorspacebarkey();
//   on Space: jump_sizes_investigated() ? result66() : opennotinvestigatedwindow();
//             setcolor(7); getescapekey(); closenotinvestigatedwindow() if it opened;
//   then the test screen and its result menu are drawn again.
#pragma once

namespace quarvel {

// The jump-count screen. Sets omegaspecific1 to sqrt(n div 4) for its curve.
void result65();
// The jump-size screen; chistart is lowered by 5 for its curve and put back.
void result66();

// True when the jump sizes are shown after the jump count: str10, read as a
// number, is at least 0.001. Below, the not-investigated window says why not.
bool jump_sizes_investigated();

// Drawn over the jump-count screen; leaves the small font at user size 5/4
// and left/top-aligned text.
void opennotinvestigatedwindow();
// Paints the window's area with the screens' background hatch.
void closenotinvestigatedwindow();

// In the same place: the number of jumps (str9) is too small for the
// screens, and its probability (str10). The screen is drawn again after it.
void openfewjumpswindow();

}  // namespace quarvel

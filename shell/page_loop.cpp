/*
 * Drives the whole session as a small state machine over the pages 0, 1 and 2. scrintro draws and
 * runs a page, and its outcome is read back from state(): finishedprogram ends the loop, otherwise
 * keyhit picks the next page. The surface is open for as long as the loop runs.
 */
#include "shell/page_loop.h"

#include <cstdint>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "shell/file_selection.h"
#include "shell/pages.h"
#include "state/program_state.h"

namespace quarvel {

int8_t run_page_loop() {
    int8_t page = 0;
    const int8_t maxpage = 2;
    bool finished = false;
    // The surface of the layout, two-level in monochrome.
    const bool vga = state().vgascreen != 0;
    int driver = vga ? VGA : EGA;
    int mode = vga ? VGAHI : EGAHI;
    initgraph(&driver, &mode, "");
    setmonochrome(state().prettycolors == 0);

    while (!finished) {
        if (page > maxpage)
            page = 0;
        else if (page < 0)
            page = maxpage;
        switch (page) {
            case 0:
                scrintro(100);
                if (state().finishedprogram)
                    finished = true;
                else
                    ++page;
                break;
            case 1:
                scrintro(101);
                if (state().finishedprogram) {
                    finished = true;
                    break;
                }
                // The second half of page 1, run only if the first did not end the program. Esc
                // then leads to page 0 and Space to page 2; after another key page 1 starts again.
                getfilesinfo();
                if (state().finishedprogram)
                    finished = true;
                else if (state().keyhit == key::Esc)
                    --page;
                else if (state().keyhit == key::Space)
                    ++page;
                break;
            default:
                scrintro(102);
                if (state().finishedprogram)
                    finished = true;
                else if (state().keyhit == key::Esc)
                    --page;
                else if (state().keyhit == 'M')
                    state().menurepeat = 1;
                break;
        }
    }
    closegraph();
    return page;
}

}  // namespace quarvel

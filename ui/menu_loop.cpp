/*
 * Runs a vertical menu as a loop of drawing, waiting for one key and acting on it, with the
 * drawing and the entries' actions supplied by the caller.
 */
#include "ui/menu_loop.h"

#include "platform/keyboard.h"
#include "state/program_state.h"
#include "ui/keys.h"

namespace quarvel {

MenuEnd run_menu(const MenuLoop& menu, const char* wait_name) {
    // One past the last index, so it stands for no entry to redraw plain.
    const int none = menu.entries;
    int current = 0, previous = none;
    for (;;) {
        menu.draw(current, true);
        if (previous != none) menu.draw(previous, false);
        KeyWait wait(wait_name);
        switch (read_key()) {
            case Key::Enter:
                switch (menu.enter(current)) {
                    case EntryRun::Leave:
                        return MenuEnd::Entry;
                    case EntryRun::Redrawn:
                        // The caller has already drawn every entry plain, so the next round needs
                        // to add only the highlight.
                        previous = none;
                        break;
                    case EntryRun::Stay:
                        break;
                }
                break;
            case Key::Esc:
                return MenuEnd::Esc;
            case Key::AltX:
                state().finishedprogram = 1;
                return MenuEnd::AltX;
            case Key::F1:
                menu.help(current);
                break;
            case Key::Up:
                previous = current;
                // Adding entries first keeps the remainder from going negative: with 5 entries, Up
                // from 0 gives 4 % 5 = 4.
                current = (current + menu.entries - 1) % menu.entries;
                break;
            case Key::Down:
                previous = current;
                current = (current + 1) % menu.entries;
                break;
            default:
                break;
        }
    }
}

}  // namespace quarvel

// The keys of a vertical menu: Up and Down move the highlight, wrapping at
// the ends; Enter runs the highlighted entry, F1 shows its help; Esc and Alt-X
// leave.
#pragma once

#include <functional>

namespace quarvel {

// What the run of an entry left.
enum class EntryRun {
    Stay,     // the menu goes on as it is on the screen
    Redrawn,  // the menu goes on, drawn anew with every entry plain
    Leave,    // the menu ends
};

struct MenuLoop {
    int entries;
    // Draws entry i highlighted or plain.
    std::function<void(int i, bool highlighted)> draw;
    std::function<EntryRun(int current)> enter;
    std::function<void(int current)> help;
};

// How a menu was left.
enum class MenuEnd { Esc, AltX, Entry };

// The keys of `menu` until Esc, Alt-X (which sets finishedprogram) or an
// entry that ends it. Each round draws the highlighted entry and then the
// entry the highlight last left plain (none at first and after a redrawn
// run); the round's key, its entry's run and help wait under `wait_name`.
MenuEnd run_menu(const MenuLoop& menu, const char* wait_name);

}  // namespace quarvel

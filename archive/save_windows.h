// The windows of saving a result: the cipher window with its chooser, the
// new-cipher window with its name entry, the already-recorded and not-saved
// notices and the saved message. They draw over the result menu, whose key
// legend they paint over and draw again through the hooks set here.
#pragma once

#include <cstdint>

#include "ui/window.h"

namespace quarvel {

// The cipher window and its chooser of saved ciphers and "new cipher": the
// choice is left in pastresultsfilename and current_ciphername_selection.
void openchooseciphernamewindow();
// The new-cipher window and its entry of a name of up to 24 characters into
// `newciphername`.
void opennewciphernamewindow(char (&newciphername)[26]);
// The notice that this data file and size are saved already, on `date`; it
// saves the screen under it in fourthimage.
void openresultsalreadyrecordedwindow(const char* date);
void closeresultsalreadyrecordedwindo();
// Puts back what the cipher and new-cipher windows covered.
void clear_screen();
// "Saved" for 5 seconds, or until a key is waiting (it is left for the next
// screen).
void print_saved_message();

// The result menu's key legend: its drawing and painting over.
struct MenuLegend {
    void (*draw)() = nullptr;
    void (*clear)() = nullptr;
};
// The result menu installs its menuescape and clearmenuescape here.
void set_menu_legend(MenuLegend legend);
void draw_menu_legend();
void clear_menu_legend();

// Paints `area` over with the result menu's background: the cross-hatch in
// magenta (grey in the monochrome variant).
void paint_over(const Rect& area);
// The result screen's picture, which the result menu paints over before the
// save windows open: its frame, widened to the left and up, inside the page's
// frame and above the key legend.
Rect save_backdrop();

// Puts back the area of the cipher and new-cipher windows as it was when the
// cipher window opened (slot seventhimage).
void close_save_windows();

// Why a result was not saved.
enum class NotSaved : uint8_t {
    Unwritable,   // the archive could not be written
    BlankInName,  // the data file's name has a blank, which no record can hold
};

// The notice that the result was not saved and why, until Esc (or Alt-X,
// which sets finishedprogram); the screen under it comes back.
void show_not_saved_window(NotSaved why = NotSaved::Unwritable);

}  // namespace quarvel

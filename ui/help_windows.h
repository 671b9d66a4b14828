// The help windows: each saves the screen area under it, draws a double
// frame, the lines of its help-file section and, at the bottom, the prompt of
// message file 0. The caller waits for Esc and calls the matching close
// operation, with the same number, which puts the area back. Numbers without
// a window draw nothing, and their close does nothing.
#pragma once

#include <cstdint>

namespace quarvel {

// Menu help: 1-8 (the tests), 9 (past results), 10 (the fast track), 11, 21,
// ... 81, 96 and 97. Slot firstimage for 1-10, secondimage for the others.
void openhelp(int8_t code);
void closehelp(int8_t code);

// Entry-field help: 0-7 and 96-99, in slot thirdimage.
void openhelpwindow(int8_t code);
void closehelpwindow(int8_t code);

// Help on a test's results, by TestId + 1 (1-8), in slot firstimage.
void openhelpgraphicalresult(int8_t code);
void closehelpgraphicalresult(int8_t code);
void openhelpnumericalresult(int8_t code);
void closehelpnumericalresult(int8_t code);
void openhelpinterpretation(int8_t code);
void closehelpinterpretation(int8_t code);
// Help on the Linear Complexity test's jump screens, in slot firstimage.
void openhelpjumpscreens();
void closehelpjumpscreens();

// Help on the reference run and on the past results: the whole of their
// files, in slot firstimage.
void openhelpDES();
void closehelpDES();
void openhelppastresults();
void closehelppastresults();

}  // namespace quarvel

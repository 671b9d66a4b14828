// The fast track: the ticked tests run over the current data file and up to
// 100 further files without their own screens, each result shown in the
// test table, and the collected probabilities handed to the repeated-tests
// assessment when there were several files.
#pragma once

#include <cstdint>

namespace quarvel {

// The whole fast track; ends with returntomenu or finishedprogram set.
void fasttestselection();

// The several-files question and, on yes, getnames: testfilename holds the
// files (slot 0 the current data file), last_testresult_number the index of
// the last, smallestfilesize the size of the smallest that opened.
void gettestfilenames();
// The list of further data files, typed into the field at (x1, y1). A name
// already in the list adds nothing; a file that does not open or holds fewer
// than 12 bytes is refused with its window; the list ends with Space, Enter
// on an empty name or the 100th further name.
void getnames(int16_t x1, int16_t y1);

// The test table: ticks, bit sizes, the Poker hand size and the Universal
// block length, walked cell by cell until F10 (Esc and Alt-X end the fast
// track).
void displaydata();
// One yes/no cell: row i (0-7) of the table whose window starts at (x1, y1),
// or with i = 8 the several-files answer at (x1, y1). Returns the key's
// answer: 1 yes, 2 no, 0 another key (its flag is set).
int8_t getyesno(int16_t x1, int16_t y1, int8_t i);

// The ticked tests on inputfilename, the file of index `testnumber`; with
// several files each completed run's result joins its test's array.
void process_tests(uint8_t testnumber);

// The arrays of the ticked tests, empty with room for every file; released
// again.
void initialise_arrays();
void finalise_arrays();

// The repeated-tests assessment over the collected arrays.
void handlerepeatedtestassessments();

// Key-help line `code` in box `inwindow`; code 99 erases the box: the
// pattern again at the foot of the screen, the window inside the others.
void helpmessage(uint8_t inwindow, uint8_t code);

// The notice windows of the file list (slot firstimage); the caller waits
// for Esc between the open and the close.
void openmaxnumberoffileswindow();
void closemaxnumberoffileswindow();
void opennosuchfilewindow();
void closenosuchfilewindow();
void openfiletoosmallwindow();
void closefiletoosmallwindow();

}  // namespace quarvel

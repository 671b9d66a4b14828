// The eight tests and their reference runs on des.dat. A test takes fflag
// (0 interactive, 1 fast track) and the data file's name as the report shows
// it; the file read is the one inputfilename names. The outcome is in the
// result fields, the report file, last_outcome() and the flags
// finishedprogram (Alt-X) and returntomenu (Esc, or a data file that cannot
// be read).
#pragma once

#include <cstdint>

namespace quarvel {

void Frequency(int8_t fflag, char* Infilename);
void Binderiv(int8_t fflag, char* Infilename);
void Changept(int8_t fflag, char* Infilename);
void Poker(int8_t fflag, char* Infilename);
void Runs(int8_t fflag, char* Infilename);
void Seqcompx(int8_t fflag, char* Infilename);
void Lincompx(int8_t fflag, char* Infilename);
void universal(int8_t fflag, char* Infilename);

void desfreq();
void desbindv();
void deschgpt();
void despoker();
void desruns();
void dessqcx();
void deslncx();
void desuni();

// The expected sequence complexity for n bits, into avglc.
void averagelc();

}  // namespace quarvel

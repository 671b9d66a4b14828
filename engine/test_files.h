// The file openers of the tests. The two data-file openers report through
// fileexistence with opposite senses (see each); the report file's opener
// ends the program when the file cannot be opened.
#pragma once

namespace quarvel {

// The data file named by inputfilename (or the stream the open_data run
// setting gives) into infile, for binary reading. Failure sets fileexistence
// to 1; success leaves it unchanged.
void openinputfile();
// The same; success sets fileexistence to 1, failure leaves it unchanged.
void openopeninputfile();
// The reference data file des.dat (the current directory, then the program's
// data directory) into infile. Failure sets desmissing to 1.
void opendesfile();
// The report file named by outputfilename into outfile, for appending. On
// failure prints "fopen outputfile failed.\n", waits for one key and ends the
// program with exit status 0.
void openoutputfile();

}  // namespace quarvel

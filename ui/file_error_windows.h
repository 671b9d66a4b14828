// The windows that tell the user a file cannot be opened (the data file and
// the report file) or the report cannot be written. Both use slot firstimage; the caller waits for
// Esc between the open and the close.
#pragma once

#include <string>

namespace quarvel {

void openfileerrormessage();
void closefileerrormessage();
void openoutfileerrormessage();
void closeoutfileerrormessage();
// The report of a run could not be written; closed by closeoutfileerrormessage.
void openreportwriteerrormessage();
// The report file named is the data file; closed by closeoutfileerrormessage.
void openreportisdataerrormessage();

// Why a run cannot be made (`why`, one line), under the test screen's heading
// (slot sixthimage); the caller waits between the open and the close.
void openrunrefusedmessage(const std::string& why);
void closerunrefusedmessage();

}  // namespace quarvel

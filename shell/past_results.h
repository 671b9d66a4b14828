// The main menu's past results: the retrieval of a cipher's saved results
// handed to the repeated-tests assessment.
#pragma once

namespace quarvel {

// The retrieval after the cipher window: the past-results screen, the test
// and size windows, the reading and the assessment. The results array is
// released at its end.
void getresults();

}  // namespace quarvel

// The window that refuses an amount of data larger than the data file: `flag`
// 0 in the data-size dialog, 1 (100 pixels lower) in the fast track. Slot
// thirdimage; the caller waits between the open and the close.
#pragma once

#include <cstdint>

void opentoolargeNwindow(int8_t flag);
void closetoolargeNwindow(int8_t flag);

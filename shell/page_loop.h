// The body of the program's main: opens the graphics surface, runs the page
// loop over the intro page (0), the data-file page (1) and the main page (2)
// until Alt-X, and closes the surface. The page it ended on.
#pragma once

#include <cstdint>

namespace quarvel {

int8_t run_page_loop();

}  // namespace quarvel

// Write access to the surface's pixels, for the drawing operations.
#pragma once

#include <cstdint>

namespace quarvel {

// Gives the surface a new size with every pixel set to `colour`; 0 x 0 releases it.
void resize_surface(int width, int height, uint8_t colour);

// The pixels, row-major, one palette index each; null while there is no surface.
uint8_t* surface_pixels();

void mark_surface_dirty();

}  // namespace quarvel

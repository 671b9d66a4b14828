// Counting the ones of a stretch of the bit stream.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quarvel {

// Number of one bits in `count` bytes (all 8 bits of each byte).
int64_t count_ones(const uint8_t* bytes, std::size_t count);

}  // namespace quarvel

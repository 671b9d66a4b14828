// Loads of the bit stream as 64-bit words: the first byte in the most
// significant position, so that bit 63 is the earliest bit of the stream.
#pragma once

#include <cstdint>
#include <cstring>

namespace quarvel {

inline uint64_t load_stream_word(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return __builtin_bswap64(word);
}

// Functions that count bits are built twice on x86-64, with and without the
// popcnt instruction, and the one the processor can run is chosen at start.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUARVEL_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define QUARVEL_POPCOUNT_CLONES
#endif

}  // namespace quarvel

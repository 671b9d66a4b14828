#include "engine/kernels/count_ones.h"

#include <bit>

#include "engine/kernels/words.h"

QUARVEL_POPCOUNT_CLONES
int64_t count_ones(const uint8_t* bytes, std::size_t count) {
    int64_t ones = 0;
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32)
        ones += std::popcount(load_stream_word(bytes + i)) +
                std::popcount(load_stream_word(bytes + i + 8)) +
                std::popcount(load_stream_word(bytes + i + 16)) +
                std::popcount(load_stream_word(bytes + i + 24));
    for (; i + 8 <= count; i += 8) ones += std::popcount(load_stream_word(bytes + i));
    for (; i < count; ++i) ones += std::popcount(bytes[i]);
    return ones;
}

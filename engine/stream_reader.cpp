/*
 * Serves the stream from one buffer, refilled only when used up. A piece can therefore be shorter
 * than asked, and its bytes last only until the next refill.
 */
#include "engine/stream_reader.h"

namespace quarvel {

namespace {
constexpr std::size_t kBlock = 64 * 1024;
}

StreamReader::StreamReader(std::FILE* stream) : stream_(stream), buffer_(kBlock) {}

std::span<const uint8_t> StreamReader::next(std::size_t max) {
    if (begin_ == end_) {
        begin_ = 0;
        end_ = stream_ ? std::fread(buffer_.data(), 1, buffer_.size(), stream_) : 0;
        // Asking for nothing does not count.
        if (end_ == 0 && max > 0) ended_early_ = true;
    }
    std::size_t count = std::min(max, end_ - begin_);
    std::span<const uint8_t> piece(buffer_.data() + begin_, count);
    begin_ += count;
    return piece;
}

}  // namespace quarvel

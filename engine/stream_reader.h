// Reading the data file in large blocks while keeping the byte-by-byte
// rhythm of the tests: the keyboard polls and progress-bar steps happen
// before the same byte indices as in a loop that reads one byte at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <vector>

namespace quarvel {

class StreamReader {
  public:
    explicit StreamReader(std::FILE* stream);

    // Up to `max` of the bytes that follow; empty at the end of the stream.
    std::span<const uint8_t> next(std::size_t max);
    // A request for bytes found the stream at its end.
    bool ended_early() const { return ended_early_; }

  private:
    std::FILE* stream_;
    std::vector<uint8_t> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool ended_early_ = false;
};

// The smallest multiple of `period` that is >= i.
inline int64_t next_multiple(int64_t i, int64_t period) {
    return (i + period - 1) / period * period;
}
constexpr int64_t kNoCheckpoint = std::numeric_limits<int64_t>::max();

// The multiples of `period` (> 0) for indices that never decrease: next(i)
// is the smallest multiple >= i, found without a division.
class Multiples {
  public:
    explicit Multiples(int64_t period) : period_(period) {}
    int64_t next(int64_t i) {
        while (at_ < i) at_ += period_;
        return at_;
    }

  private:
    int64_t period_;
    int64_t at_ = 0;
};

enum class ReadEnd { Complete, Stopped, EndOfFile };

// Reads bytes [from, to) of `reader` and hands them to consume(bytes, count)
// in pieces. Before each byte i with next_checkpoint(i) == i it calls
// checkpoint(i), which ends the reading (Stopped) when it returns false;
// the bytes before i are then handed on and byte i is not. next_checkpoint(i)
// is the first checkpoint >= i. The checkpoints within a piece of the
// reader's buffer are all called, in order, before the piece is handed on
// whole, so that the kernels see large pieces; where the stream ends early,
// the checkpoint at its end is called before EndOfFile.
template <class NextCheckpoint, class Checkpoint, class Consume>
ReadEnd read_bytes(StreamReader& reader, int64_t from, int64_t to, NextCheckpoint next_checkpoint,
                   Checkpoint checkpoint, Consume consume) {
    int64_t i = from;
    while (i < to) {
        std::span<const uint8_t> piece = reader.next(static_cast<std::size_t>(to - i));
        const int64_t end = i + static_cast<int64_t>(piece.size());
        const int64_t checked_to = piece.empty() ? i + 1 : end;
        for (int64_t at = next_checkpoint(i); at < checked_to; at = next_checkpoint(at + 1))
            if (!checkpoint(at)) {
                if (at > i) consume(piece.data(), static_cast<std::size_t>(at - i));
                return ReadEnd::Stopped;
            }
        if (piece.empty()) return ReadEnd::EndOfFile;
        consume(piece.data(), piece.size());
        i = end;
    }
    return ReadEnd::Complete;
}

}  // namespace quarvel

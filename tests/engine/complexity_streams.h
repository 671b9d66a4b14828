// Bit streams for the complexity kernel tests and benchmarks, one entry per
// bit (0 or 1), and their packing into bytes, most significant bit first.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quarvel {

using Bits = std::vector<uint8_t>;

inline std::vector<uint8_t> pack_bits(const Bits& bits) {
    std::vector<uint8_t> bytes((bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) bytes[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    return bytes;
}

inline Bits bits_of(std::string_view text) {
    Bits bits;
    for (char c : text) bits.push_back(c == '1');
    return bits;
}

// Every stream of n bits, n < 32, in the order of the numbers their bits spell
// (bit i of the number is bit i of the stream).
inline std::vector<Bits> every_stream(int32_t n) {
    std::vector<Bits> streams(size_t{1} << n, Bits(n));
    for (size_t v = 0; v < streams.size(); ++v)
        for (int32_t i = 0; i < n; ++i) streams[v][i] = (v >> i) & 1;
    return streams;
}

// SplitMix64: its multiplications keep it far from linear over GF(2), unlike
// std::mt19937, whose bits have linear complexity at most 19937 a bit position.
class RandomWords {
  public:
    explicit RandomWords(uint64_t seed) : state_(seed) {}
    uint64_t operator()() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

  private:
    uint64_t state_;
};

inline Bits random_bits(int32_t n, uint64_t seed) {
    RandomWords gen(seed);
    Bits bits(n);
    for (auto& b : bits) b = gen() >> 63;
    return bits;
}

// Runs of equal bits with lengths 1..max_run.
inline Bits random_runs(int32_t n, uint64_t seed, int max_run) {
    RandomWords gen(seed);
    Bits bits;
    uint8_t value = gen() >> 63;
    while (static_cast<int32_t>(bits.size()) < n) {
        bits.insert(bits.end(), 1 + gen() % max_run, value);
        value ^= 1;
    }
    bits.resize(n);
    return bits;
}

// The pattern repeated to n bits.
inline Bits periodic_bits(const Bits& pattern, int32_t n) {
    Bits bits(n);
    for (int32_t i = 0; i < n; ++i) bits[i] = pattern[i % pattern.size()];
    return bits;
}

// Output of the Fibonacci LFSR s_(t+degree) = XOR of s_(t+tap) over the taps,
// started from the state 0...01.
inline Bits lfsr_bits(int degree, const std::vector<int>& taps, int32_t n) {
    Bits bits(n, 0);
    for (int32_t t = 0; t < n; ++t) {
        if (t < degree) {
            bits[t] = t == degree - 1;
            continue;
        }
        uint8_t v = 0;
        for (int tap : taps) v ^= bits[t - degree + tap];
        bits[t] = v;
    }
    return bits;
}

}  // namespace quarvel

// The second pass of the change point test: the largest departure
// |n * t1 - t * n1| of the running count of ones t1 after t bits from its
// share of the total n1 of n bits, and where it is first reached; and the
// significance probability of that departure.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quarvel {

struct ChangePointResult {
    int64_t max = 0;     // `Max`, the largest departure
    int64_t change = 0;  // `Change`, t where it was first reached (0: never above 0)
    int64_t ones = 0;    // `Ones`, t1 at that position
};

class ChangePointScanner {
  public:
    ChangePointScanner(int64_t n, int64_t n1);

    // Takes the next `count` bytes of the stream (8 bits each, most
    // significant first), carrying t and t1 from the previous calls.
    void scan(const uint8_t* bytes, std::size_t count);

    int64_t bits() const { return t_; }
    const ChangePointResult& result() const { return result_; }

  private:
    // The departure's course over the 8 bits of one byte value, from 0.
    struct ByteCourse {
        int64_t high;    // largest value after 1..8 bits
        int64_t low;     // smallest value after 1..8 bits
        int8_t high_at;  // bits taken when `high` is first reached
        int8_t low_at;
    };

    void scan_byte(uint8_t byte);

    int64_t n_, n1_;
    int64_t step_;  // the most the departure moves in one bit
    int64_t t_ = 0, t1_ = 0;
    int64_t departure_ = 0;  // n * t1 - t * n1, signed
    ChangePointResult result_;
    std::array<ByteCourse, 256> course_;
};

// The probability of a departure at least this large in a random stream, from
// Num = 2 Max^2 / (n1 n (n - n1)): the two-sided Kolmogorov tail of the
// Brownian bridge, 2 sum_{k>=1} (-1)^(k-1) e^(-k^2 Num), in [0, 1]. 0 for
// Num >= 87.49, where e^-Num leaves the range of a float.
double change_point_probability(double Num);

}  // namespace quarvel

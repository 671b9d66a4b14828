// Maurer's universal statistic: the stream cut into blocks of L bits; a
// table holds the index of the last block of each value; each testing block
// adds log2 of the distance back to the last block of the same value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarvel {

class UniversalScan {
  public:
    explicit UniversalScan(int L);  // block length, 1..16; the table starts cleared

    // `blocks` consecutive blocks from the start of `bytes`, the first of
    // them with index `first_block`. Initialization blocks only record their
    // index; testing blocks also add to the sum.
    void initialize(const uint8_t* bytes, int64_t first_block, int64_t blocks);
    void test(const uint8_t* bytes, int64_t first_block, int64_t blocks);

    double sum() const { return sum_; }  // `Sum`, accumulated in double precision

  private:
    int L_;
    std::vector<int64_t> last_;  // `TAB`
    double sum_ = 0;
};

}  // namespace quarvel

#include "engine/kernels/poker_hands.h"

PokerTally::PokerTally(int m) : m_(m), whole_bytes_(8 % m == 0) {}

void PokerTally::add_hands(uint64_t bits, int hands, int width) {
    const uint64_t mask = (uint64_t{1} << m_) - 1;
    for (int h = 0; h < hands; ++h) ++hand_counts_[(bits >> (width - m_ * (h + 1))) & mask];
}

void PokerTally::add_groups(const uint8_t* bytes, std::size_t groups) {
    std::size_t count = groups * static_cast<std::size_t>(m_);
    if (whole_bytes_) {
        // Four tables, so that runs of equal bytes do not wait on one counter.
        std::size_t i = 0;
        for (; i + 4 <= count; i += 4) {
            ++byte_counts_[0][bytes[i]];
            ++byte_counts_[1][bytes[i + 1]];
            ++byte_counts_[2][bytes[i + 2]];
            ++byte_counts_[3][bytes[i + 3]];
        }
        for (; i < count; ++i) ++byte_counts_[0][bytes[i]];
        return;
    }
    for (std::size_t g = 0; g < groups; ++g, bytes += m_) {
        uint64_t bits = 0;
        for (int k = 0; k < m_; ++k) bits = (bits << 8) | bytes[k];
        add_hands(bits, 8, 8 * m_);
    }
}

void PokerTally::add_pending(const uint8_t*& bytes, std::size_t& count) {
    while (count > 0 && pending_count_ < m_) {
        pending_ = (pending_ << 8) | *bytes++;
        --count;
        ++pending_count_;
    }
    if (pending_count_ < m_) return;
    if (whole_bytes_) {
        for (int k = m_ - 1; k >= 0; --k) ++byte_counts_[0][(pending_ >> (8 * k)) & 0xFF];
    } else {
        add_hands(pending_, 8, 8 * m_);
    }
    pending_ = 0;
    pending_count_ = 0;
}

void PokerTally::add(const uint8_t* bytes, std::size_t count) {
    if (pending_count_ > 0) add_pending(bytes, count);  // the rest of a group begun before
    std::size_t groups = count / m_;
    add_groups(bytes, groups);
    bytes += groups * m_;
    count -= groups * m_;
    add_pending(bytes, count);  // the start of a group that goes on in the next call
}

void PokerTally::add_remainder(const uint8_t* bytes, std::size_t r) {
    uint64_t bits = 0;
    for (std::size_t k = 0; k < r; ++k) bits = (bits << 8) | bytes[k];
    add_hands(bits, static_cast<int>(8 * r) / m_, static_cast<int>(8 * r));
}

std::array<int64_t, 256> PokerTally::counts() const {
    std::array<int64_t, 256> freq = hand_counts_;
    if (!whole_bytes_) return freq;
    const int mask = (1 << m_) - 1;
    for (int value = 0; value < 256; ++value) {
        int64_t seen = byte_counts_[0][value] + byte_counts_[1][value] + byte_counts_[2][value] +
                       byte_counts_[3][value];
        if (seen == 0) continue;
        for (int shift = 8 - m_; shift >= 0; shift -= m_) freq[(value >> shift) & mask] += seen;
    }
    return freq;
}

#include "engine/kernels/poker_hands.h"

#include "engine/kernels/words.h"

namespace quarvel {

namespace {

// Hands per key: the most whose bits make at most 14 and that divide the 8
// hands of a group; 1 for m = 8.
constexpr int hands_per_key(int m) {
    for (int k : {8, 4, 2})
        if (k * m <= 14) return k;
    return 1;
}

}  // namespace

PokerTally::PokerTally(int m) : m_(m), key_hands_(hands_per_key(m)), key_bits_(key_hands_ * m) {
    // Keys of more than a byte share one table, which stays in the cache.
    const std::size_t tables = key_bits_ == 8 ? key_counts_.size() : 1;
    for (std::size_t t = 0; t < key_counts_.size(); ++t)
        key_counts_[t].assign(t < tables ? std::size_t{1} << key_bits_ : 0, 0);
}

void PokerTally::add_hands(uint64_t bits, int hands, int width) {
    const uint64_t mask = (uint64_t{1} << m_) - 1;
    for (int h = 0; h < hands; ++h) ++hand_counts_[(bits >> (width - m_ * (h + 1))) & mask];
}

namespace {

// Whole groups of m (3, 5, 6, 7) bytes counted by keys of `hands` hands,
// with 8 bytes from a group's start loaded at once while they are there.
template <int m>
void count_keys(const uint8_t* bytes, std::size_t groups, uint32_t* counts) {
    constexpr int hands = hands_per_key(m), key_bits = hands * m, keys = 8 / hands;
    constexpr uint64_t mask = (uint64_t{1} << key_bits) - 1;
    auto add = [&](uint64_t bits) {
        for (int q = 0; q < keys; ++q) ++counts[(bits >> (key_bits * q)) & mask];
    };
    std::size_t g = 0;
    for (; g * m + 8 <= groups * m; ++g) add(load_stream_word(bytes + g * m) >> (64 - 8 * m));
    for (; g < groups; ++g) {
        uint64_t bits = 0;
        for (int k = 0; k < m; ++k) bits = (bits << 8) | bytes[g * m + k];
        add(bits);
    }
}

}  // namespace

void PokerTally::add_groups(const uint8_t* bytes, std::size_t groups) {
    const std::size_t count = groups * static_cast<std::size_t>(m_);
    if (key_bits_ == 8) {  // the keys are the bytes
        // The tables' addresses in locals: the counts' stores leave them be.
        uint32_t* const t0 = key_counts_[0].data();
        uint32_t* const t1 = key_counts_[1].data();
        uint32_t* const t2 = key_counts_[2].data();
        uint32_t* const t3 = key_counts_[3].data();
        std::size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            ++t0[bytes[i]];
            ++t1[bytes[i + 1]];
            ++t2[bytes[i + 2]];
            ++t3[bytes[i + 3]];
            ++t0[bytes[i + 4]];
            ++t1[bytes[i + 5]];
            ++t2[bytes[i + 6]];
            ++t3[bytes[i + 7]];
        }
        for (; i < count; ++i) ++t0[bytes[i]];
        return;
    }
    using CountKeys = void (*)(const uint8_t*, std::size_t, uint32_t*);
    static constexpr CountKeys kCountKeys[9] = {nullptr,       nullptr,       nullptr,
                                                count_keys<3>, nullptr,       count_keys<5>,
                                                count_keys<6>, count_keys<7>, nullptr};
    kCountKeys[m_](bytes, groups, key_counts_[0].data());
}

void PokerTally::add_pending(const uint8_t*& bytes, std::size_t& count) {
    while (count > 0 && pending_count_ < m_) {
        pending_[pending_count_++] = *bytes++;
        --count;
    }
    if (pending_count_ < m_) return;
    add_groups(pending_.data(), 1);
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
    const uint64_t hand_mask = (uint64_t{1} << m_) - 1;
    for (std::size_t key = 0; key < key_counts_[0].size(); ++key) {
        int64_t seen = 0;
        for (const auto& table : key_counts_)
            if (key < table.size()) seen += table[key];
        if (seen == 0) continue;
        for (int h = 0; h < key_hands_; ++h) freq[(key >> (m_ * h)) & hand_mask] += seen;
    }
    return freq;
}

}  // namespace quarvel

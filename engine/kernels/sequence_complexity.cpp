#include "engine/kernels/sequence_complexity.h"

#include <divsufsort.h>

#include <algorithm>
#include <bit>
#include <new>

namespace quarvel {

namespace {

constexpr int kBlockShift = 6;  // 64 entries per block of the minima levels
constexpr int32_t kBlock = 1 << kBlockShift;

int64_t packed_words(int32_t nbits) {
    return int64_t{nbits} / 64 + 2;
}

// Entries of each minima level above the suffix array, together.
int64_t minima_entries(int32_t nbits) {
    int64_t total = 0;
    for (int64_t size = nbits; size > 1;) {
        size = (size + kBlock - 1) / kBlock;
        total += size;
    }
    return total;
}

// divsufsort's own bucket tables (256 + 256 * 256 entries).
constexpr int64_t kSuffixSortBuckets = (256 + 256 * 256) * sizeof(int32_t);

}  // namespace

SequenceComplexityParser::SequenceComplexityParser(const uint8_t* bytes, int32_t nbits)
    : n_(std::max(nbits, 0)), words_(packed_words(n_), 0) {
    if (n_ == 0) return;
    {
        std::vector<uint8_t> text(n_);
        for (int32_t i = 0; i < n_; ++i) {
            text[i] = (bytes[i >> 3] >> (7 - (i & 7))) & 1;
            words_[i >> 6] |= uint64_t{text[i]} << (63 - (i & 63));
        }
        sa_.resize(n_);
        if (divsufsort(text.data(), sa_.data(), n_) != 0) throw std::bad_alloc();
    }
    rank_.resize(n_);
    for (int32_t r = 0; r < n_; ++r) rank_[sa_[r]] = r;
    const std::vector<int32_t>* below = &sa_;
    while (below->size() > 1) {
        const int64_t size = (static_cast<int64_t>(below->size()) + kBlock - 1) / kBlock;
        std::vector<int32_t> level(size);
        for (int64_t i = 0; i < size; ++i) {
            const auto first = below->begin() + i * kBlock;
            const auto last = below->begin() + std::min<int64_t>((i + 1) * kBlock, below->size());
            level[i] = *std::min_element(first, last);
        }
        minima_.push_back(std::move(level));
        below = &minima_.back();
    }
}

int64_t SequenceComplexityParser::memory_needed(int32_t nbits) {
    nbits = std::max(nbits, 0);
    const int64_t n = nbits;
    const int64_t packed = packed_words(nbits) * static_cast<int64_t>(sizeof(uint64_t));
    const int64_t suffix_array = n * static_cast<int64_t>(sizeof(int32_t));
    const int64_t sorting = packed + n + suffix_array + kSuffixSortBuckets;
    const int64_t parsing =
        packed + 2 * suffix_array + minima_entries(nbits) * static_cast<int64_t>(sizeof(int32_t));
    return std::max(sorting, parsing);
}

bool SequenceComplexityParser::bit(int32_t p) const {
    return (words_[p >> 6] >> (63 - (p & 63))) & 1;
}

bool SequenceComplexityParser::begin_phrase() {
    if (j_ > n_ || d_ > n_) return false;
    j_ += k_;
    k_ = 1;
    kz_ = 0;
    ++count_;
    return true;
}

void SequenceComplexityParser::finish_phrase() {
    if (j_ > n_) {
        // The phrase after the last bit: its one comparison is s_n against s_1.
        if (bit(n_ - 1) == bit(0)) {
            kz_ = 1;
            k_ = 2;
        }
        d_ = j_ + k_ - 1;
        return;
    }
    const int32_t match = longest_previous_factor(j_ - 1);
    if (match == n_ - j_ + 1) kz_ = 1;  // the match ran into the end of the stream
    k_ = match + 1;
    d_ = j_ + match;
}

// Length of the longest prefix of the suffix at p (0-based, p >= 1) that also
// starts at an earlier position: the longer of the common prefixes with the
// nearest earlier-starting suffixes on either side in suffix order.
int32_t SequenceComplexityParser::longest_previous_factor(int32_t p) const {
    const int32_t rank = rank_[p];
    int32_t longest = 0;
    for (const int direction : {-1, 1}) {
        if (const int32_t r = nearest_earlier(rank, p, direction); r >= 0)
            longest = std::max(longest, common_prefix(p, sa_[r]));
    }
    return longest;
}

// Common prefix of the suffixes at p and q < p, compared 64 bits at a time.
int32_t SequenceComplexityParser::common_prefix(int32_t p, int32_t q) const {
    const int32_t limit = n_ - p;
    const auto window = [this](int32_t at) {
        const int r = at & 63;
        const uint64_t lo = words_[at >> 6];
        const uint64_t hi = words_[(at >> 6) + 1];
        return (lo << r) | ((hi >> 1) >> (63 - r));
    };
    int32_t length = 0;
    while (length < limit) {
        const uint64_t diff = window(p + length) ^ window(q + length);
        if (diff != 0) return std::min(limit, length + std::countl_zero(diff));
        length += 64;
    }
    return limit;
}

const std::vector<int32_t>& SequenceComplexityParser::level(std::size_t l) const {
    return l == 0 ? sa_ : minima_[l - 1];
}

// The nearest rank beyond `rank` in the direction (-1 or 1) whose suffix starts
// before p, or -1. Scans the rest of the block at each level, climbing until
// an entry below p appears, then descends to the nearest entry below p.
int32_t SequenceComplexityParser::nearest_earlier(int32_t rank, int32_t p, int direction) const {
    int64_t at = rank;
    for (std::size_t l = 0; l <= minima_.size(); ++l) {
        const std::vector<int32_t>& entries = level(l);
        const int64_t first = at & ~int64_t{kBlock - 1};
        const int64_t end =
            direction < 0 ? first - 1 : std::min<int64_t>(first + kBlock, entries.size());
        for (int64_t i = at + direction; i != end; i += direction) {
            if (entries[i] >= p) continue;
            while (l > 0) {
                const std::vector<int32_t>& child = level(--l);
                i = direction < 0 ? std::min<int64_t>((i + 1) << kBlockShift, child.size()) - 1
                                  : i << kBlockShift;
                while (child[i] >= p) i += direction;
            }
            return static_cast<int32_t>(i);
        }
        at >>= kBlockShift;
    }
    return -1;
}

}  // namespace quarvel

/*
 * Converts bits to text and back with two lookup tables, each built on first use and then shared
 * by later calls, and flushes the last bits of a BitPacker.
 */
#include "bit_text/bit_conversion.h"

namespace quarvel {

CharKind char_kind(char c) {
    static const auto kinds = [] {
        std::array<CharKind, 256> k{};
        k['0'] = k['1'] = CharKind::kBit;
        for (const char blank : {' ', '\t', '\r', '\n', '\f', '\v'}) k[blank] = CharKind::kBlank;
        return k;
    }();
    // Where char is signed, bytes from 0x80 up would give a negative index without the cast.
    return kinds[static_cast<unsigned char>(c)];
}

void BitPacker::finish(std::string& out) {
    if (pending_ == 0) return;
    // With the bits 101 pending, acc_ is 5 and 5 << 5 gives 0xA0.
    out.push_back(static_cast<char>(acc_ << (8 - pending_)));
    acc_ = 0;
    pending_ = 0;
}

const std::array<std::array<char, kCharsPerByte>, 256>& byte_texts() {
    static const auto table = [] {
        std::array<std::array<char, kCharsPerByte>, 256> t{};
        for (unsigned value = 0; value < 256; ++value) {
            for (unsigned bit = 0; bit < 8; ++bit) {
                t[value][bit] = (value & (0x80u >> bit)) ? '1' : '0';
            }
        }
        return t;
    }();
    return table;
}

void append_bits(std::span<const std::uint8_t> bytes, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + bytes.size() * kCharsPerByte);
    write_bits(bytes, out.data() + start);
}

}  // namespace quarvel

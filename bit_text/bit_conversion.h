// Conversions between the text form of a bit string ("0"/"1" characters) and bytes.
// Bits are taken most significant first; no I/O here.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace quarvel {

// Size of the blocks in which files are read and written.
inline constexpr std::size_t kBlockSize = 64 * 1024;

// Text characters written for one byte.
inline constexpr std::size_t kCharsPerByte = 8;

// What a character of a text of bits is: a bit ("0", "1"), a blank (space,
// tab, line end, form feed, vertical tab) that may stand between bits, or
// anything else.
enum class CharKind : std::uint8_t { kOther, kBit, kBlank };
CharKind char_kind(char c);

// Packs "0"/"1" characters into bytes; every other character is skipped.
// Feed the text in pieces of any size, then call finish().
class BitPacker {
  public:
    // Appends to out each byte completed by the bits in text.
    template <typename Char>
    void add(std::basic_string_view<Char> text, std::string& out) {
        if constexpr (sizeof(Char) == 1 && std::endian::native == std::endian::little) {
            if (pending_ == 0) text = add_whole_bytes(text, out);
        }
        for (Char c : text) {
            if (c != Char('0') && c != Char('1')) continue;
            acc_ = static_cast<unsigned>((acc_ << 1) | (c == Char('1') ? 1u : 0u));
            if (++pending_ == 8) {
                out.push_back(static_cast<char>(acc_));
                acc_ = 0;
                pending_ = 0;
            }
        }
    }

    // Appends the last partial byte, if any, its bits in the highest positions and
    // zeros below them; the packer is then empty again.
    void finish(std::string& out);

  private:
    // Packs runs of eight "0"/"1" characters at a time, up to the first other
    // character; returns the text left.
    template <typename Char>
    std::basic_string_view<Char> add_whole_bytes(std::basic_string_view<Char> text,
                                                 std::string& out) {
        while (text.size() >= 8) {
            std::uint64_t chars;
            std::memcpy(&chars, text.data(), 8);
            // Each of the eight bytes is 0x30 or 0x31.
            if ((chars & 0xFEFEFEFEFEFEFEFEull) != 0x3030303030303030ull) break;
            // Gathers the low bit of byte i into bit 7 - i of the top byte.
            const std::uint64_t bits = (chars & 0x0101010101010101ull) * 0x8040201008040201ull;
            out.push_back(static_cast<char>(bits >> 56));
            text.remove_prefix(8);
        }
        return text;
    }

    unsigned acc_ = 0;
    unsigned pending_ = 0;
};

// The eight characters of each byte value, bit 7 first.
const std::array<std::array<char, kCharsPerByte>, 256>& byte_texts();

// Writes kCharsPerByte characters per byte to out, which must have room for them.
template <typename Char>
void write_bits(std::span<const std::uint8_t> bytes, Char* out) {
    const auto& texts = byte_texts();
    for (std::uint8_t b : bytes) {
        for (char c : texts[b]) *out++ = static_cast<Char>(c);
    }
}

// Appends the text form of bytes to out.
void append_bits(std::span<const std::uint8_t> bytes, std::string& out);

}  // namespace quarvel

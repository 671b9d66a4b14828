// Bit strings as "0"/"1" text: packing, writing bytes as text, and reading
// data files of bits with their errors.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "bit_text/bit_conversion.h"
#include "bit_text/text_bits.h"

namespace quarvel {
namespace {

// Checks the conversions between "0"/"1" text and bytes in both directions. The packing helper
// feeds a whole text to one BitPacker and flushes it, and its result is the reference for the same
// text fed in two pieces. BitPacker skips foreign characters, while TextBitsReader stops at the
// first one and gives its line and column, so the two have separate case tables.
template <typename Char>
std::string pack(std::basic_string_view<Char> text) {
    std::string out;
    BitPacker packer;
    packer.add(text, out);
    packer.finish(out);
    return out;
}

std::string bits_of(const std::string& bytes) {
    std::string out;
    append_bits(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), out);
    return out;
}

struct PackCase {
    const char* text;
    std::string bytes;
};

TEST(BitPacker, PacksOnlyZerosAndOnesMostSignificantFirst) {
    // Bits fill a byte from the top and finish() pads the last byte with zeros: nine ones give FF
    // 80, and "1 0 1" gives 10100000, which is A0. The last row holds '1' and '0' with their top
    // bit set, and these must not count as bits.
    const PackCase cases[] = {
        {"10000001", "\x81"},
        {"111111111", std::string("\xFF\x80")},
        {"1 0 1", "\xA0"},
        {"1a0b", "\x80"},
        {"", ""},
        {"00000000", std::string(1, '\0')},
        {"0000\r\n0101\n1", std::string("\x05\x80")},
        {"2-1.x0", "\x80"},
        {"0000010111111111", std::string("\x05\xFF")},
        {"00000101x11111\xB1"
         "\xB0"
         "11 1",
         std::string("\x05\xFF")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pack(std::string_view(c.text)), c.bytes) << '"' << c.text << '"';
        const std::string text = c.text;
        // Each char is widened by itself, so where char is signed \xB1 becomes 0xFFB1, which must
        // be skipped as well.
        EXPECT_EQ(pack(std::u16string_view(std::u16string(text.begin(), text.end()))), c.bytes)
            << "UTF-16 \"" << c.text << '"';
    }
    // Characters that only look like digits carry no bits.
    EXPECT_EQ(pack(std::u16string_view(u"1\uFF11\u0661 0")), "\x80");
}

TEST(BitPacker, GivesTheSameBytesWhateverThePieces) {
    for (const std::string text :
         {"1 01100 1\n0111 0010 1x1110 0011 01", "00000101111111110 1x0000000110110"}) {
        const std::string whole = pack(std::string_view(text));
        // Both ends are included, so one piece is empty at cut 0 and at the full length. A cut
        // inside a byte makes the packer hold the bits until the second add().
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            std::string out;
            BitPacker packer;
            packer.add(std::string_view(text).substr(0, cut), out);
            packer.add(std::string_view(text).substr(cut), out);
            packer.finish(out);
            EXPECT_EQ(out, whole) << "\"" << text << "\" cut at " << cut;
        }
    }
}

TEST(BitText, WritesEightCharactersPerByteBitSevenFirst) {
    EXPECT_EQ(bits_of(std::string("\x05\xFF")), "0000010111111111");
    EXPECT_EQ(bits_of(""), "");
    // The length is given because the third byte is zero and would end a plain literal.
    EXPECT_EQ(bits_of(std::string("\x80\x01\x00", 3)), "100000000000000100000000");
    // write_bits gets a bare pointer, so the buffer must already hold eight characters per byte,
    // 16 for the two bytes.
    std::u16string wide(16, u' ');
    const std::uint8_t bytes[] = {0xA5, 0x3C};
    write_bits(std::span(bytes), wide.data());
    EXPECT_EQ(wide, u"1010010100111100");
}

struct ReadCase {
    std::string text;
    std::string bytes;  // the bytes packed before the error, if any
    int64_t left_over;  // when it is read whole
    std::string error;  // empty: read whole
};

TEST(TextBitsReader, PacksBitsAcrossBlanksAndNamesTheFirstOtherCharacter) {
    // Lines and columns count from 1 and blanks take a column: in "1111 1111 x" the x is in column
    // 11. Bits short of a byte are counted by left_over() and not padded out, so ten bits give 81
    // and 2.
    const ReadCase cases[] = {
        {"10000001", "\x81", 0, ""},
        {"1000 0001\r\n1\t1", "\x81", 2, ""},
        {"\f1111\v1111\n", "\xFF", 0, ""},
        {"", "", 0, ""},
        {"01\n0 2", "", 0, "line 2, column 3: '2' is not a \"0\" or \"1\" character"},
        {"1\n\n  \x80", "", 0, "line 3, column 3: byte 0x80 is not a \"0\" or \"1\" character"},
        {"1111 1111 x", "", 0, "line 1, column 11: 'x' is not a \"0\" or \"1\" character"},
    };
    for (const auto& c : cases) {
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
            TextBitsReader reader;
            std::string out;
            const std::string_view text(c.text);
            // The second piece is not added after a failure, so error() still tells of the first
            // one.
            const bool whole =
                reader.add(text.substr(0, cut), out) && reader.add(text.substr(cut), out);
            EXPECT_EQ(whole, c.error.empty()) << c.text << " cut at " << cut;
            if (whole) {
                EXPECT_EQ(out, c.bytes) << c.text << " cut at " << cut;
                EXPECT_EQ(reader.left_over(), c.left_over) << c.text;
            } else {
                EXPECT_EQ(reader.error(), c.error) << c.text << " cut at " << cut;
            }
        }
    }
}

TEST(TextBitsReader, HoldsOnlyBitText) {
    EXPECT_TRUE(holds_only_bit_text("0110 1\r\n\t\f\v"));
    EXPECT_TRUE(holds_only_bit_text(""));
    EXPECT_FALSE(holds_only_bit_text("0110 2"));
    // With the length given, the zero byte is part of the text, and it does not pass as white
    // space.
    EXPECT_FALSE(holds_only_bit_text(std::string_view("01\0", 3)));
}

}  // namespace
}  // namespace quarvel

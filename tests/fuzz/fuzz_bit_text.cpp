// The 0/1 text packing: packing text fed in pieces of any size gives the
// bytes of its "0"/"1" characters, and valid text (whole bytes of "0"/"1"
// alone) comes back unchanged from text -> bits -> text. The reader of data
// files of bits takes exactly the texts of bits and blanks, with the same
// whole bytes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bit_text/bit_conversion.h"
#include "bit_text/text_bits.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte sets the piece size.
    const std::size_t piece = data[0] % 23 + 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string bytes;
    quarvel::BitPacker packer;
    for (std::size_t at = 0; at < text.size(); at += piece)
        packer.add(text.substr(at, piece), bytes);
    packer.finish(bytes);

    std::string digits;
    for (char c : text)
        if (c == '0' || c == '1') digits += c;
    FUZZ_CHECK(bytes.size() == (digits.size() + 7) / 8);
    std::string back;
    quarvel::append_bits(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), back);
    FUZZ_CHECK(back.size() == bytes.size() * 8);
    FUZZ_CHECK(back.compare(0, digits.size(), digits) == 0);
    FUZZ_CHECK(back.find('1', digits.size()) == std::string::npos);
    if (digits == text && text.size() % 8 == 0) FUZZ_CHECK(back == text);

    quarvel::TextBitsReader reader;
    std::string read;
    bool whole = true;
    for (std::size_t at = 0; at < text.size() && whole; at += piece)
        whole = reader.add(text.substr(at, piece), read);
    FUZZ_CHECK(whole == quarvel::holds_only_bit_text(text));
    FUZZ_CHECK(whole || !reader.error().empty());
    if (whole) {
        FUZZ_CHECK(read == bytes.substr(0, digits.size() / 8));
        FUZZ_CHECK(reader.left_over() == static_cast<int64_t>(digits.size() % 8));
    }
    return 0;
}

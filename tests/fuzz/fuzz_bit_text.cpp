// The 0/1 text reader of the converter: packing text fed in pieces of any
// size gives the bytes of its "0"/"1" characters, and valid text (whole bytes
// of "0"/"1" alone) comes back unchanged from text -> bits -> text.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bit_text/bit_conversion.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte sets the piece size.
    const std::size_t piece = data[0] % 23 + 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string bytes;
    korvane::BitPacker packer;
    for (std::size_t at = 0; at < text.size(); at += piece)
        packer.add(text.substr(at, piece), bytes);
    packer.finish(bytes);

    std::string digits;
    for (char c : text)
        if (c == '0' || c == '1') digits += c;
    FUZZ_CHECK(bytes.size() == (digits.size() + 7) / 8);
    std::string back;
    korvane::append_bits(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), back);
    FUZZ_CHECK(back.size() == bytes.size() * 8);
    FUZZ_CHECK(back.compare(0, digits.size(), digits) == 0);
    FUZZ_CHECK(back.find('1', digits.size()) == std::string::npos);
    if (digits == text && text.size() % 8 == 0) FUZZ_CHECK(back == text);
    return 0;
}

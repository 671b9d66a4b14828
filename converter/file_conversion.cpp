/*
 * Streams a file through a packer or an expander one block at a time and counts the characters of
 * text input as it goes. The output takes effect at the final commit, so an exception before it
 * leaves the conversion incomplete.
 */
#include "converter/file_conversion.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "bit_text/bit_conversion.h"
#include "converter/file_io.h"

namespace korvane {

bool few_bits(const TextCounts& counts) {
    // With 10 bits, 40 other characters are still accepted and 41 are not.
    return counts.bits * 4 < counts.others;
}

// Adds to counts, so it can be called once per block. "01 x" adds 2 bits and 1 other, the blank
// being left out.
void count_text(std::string_view text, TextCounts& counts) {
    std::uint64_t bits = 0;
    std::uint64_t blanks = 0;
    for (const char c : text) {
        const quarvel::CharKind kind = quarvel::char_kind(c);
        bits += kind == quarvel::CharKind::kBit;
        blanks += kind == quarvel::CharKind::kBlank;
    }
    counts.bits += bits;
    counts.others += text.size() - bits - blanks;
}

TextCounts convert_file(Conversion conversion, const std::string& in_path,
                        const std::string& out_path) {
    InputFile in(in_path);
    OutputFile out(out_path);
    // Has to come before the first write.
    out.refuse_input(in);
    std::vector<std::uint8_t> block(quarvel::kBlockSize);
    std::string converted;
    converted.reserve(quarvel::kBlockSize * quarvel::kCharsPerByte);
    // Kept across blocks because a byte's digits may straddle two of them.
    quarvel::BitPacker packer;
    TextCounts counts;
    while (const std::size_t n = in.read(block)) {
        converted.clear();
        if (conversion == Conversion::kTextToBinary) {
            const std::string_view text(reinterpret_cast<const char*>(block.data()), n);
            count_text(text, counts);
            packer.add(text, converted);
        } else {
            quarvel::append_bits(std::span(block.data(), n), converted);
        }
        out.write(converted);
    }
    // Without this the last block would be written twice.
    converted.clear();
    packer.finish(converted);
    out.write(converted);
    out.commit();
    return counts;
}

}  // namespace korvane

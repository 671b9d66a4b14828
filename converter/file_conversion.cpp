#include "converter/file_conversion.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "bit_text/bit_conversion.h"
#include "converter/file_io.h"

namespace korvane {

namespace {

enum class CharKind : std::uint8_t { kOther, kBit, kBlank };

const std::array<CharKind, 256>& char_kinds() {
    static const auto kinds = [] {
        std::array<CharKind, 256> k{};
        k['0'] = k['1'] = CharKind::kBit;
        for (const char c : {' ', '\t', '\r', '\n', '\f', '\v'}) k[c] = CharKind::kBlank;
        return k;
    }();
    return kinds;
}

}  // namespace

bool few_bits(const TextCounts& counts) {
    return counts.bits * 4 < counts.others;
}

void count_text(std::string_view text, TextCounts& counts) {
    const auto& kinds = char_kinds();
    std::uint64_t bits = 0;
    std::uint64_t blanks = 0;
    for (const char c : text) {
        const CharKind kind = kinds[static_cast<unsigned char>(c)];
        bits += kind == CharKind::kBit;
        blanks += kind == CharKind::kBlank;
    }
    counts.bits += bits;
    counts.others += text.size() - bits - blanks;
}

TextCounts convert_file(Conversion conversion, const std::string& in_path,
                        const std::string& out_path) {
    InputFile in(in_path);
    OutputFile out(out_path);
    out.refuse_input(in);
    std::vector<std::uint8_t> block(kBlockSize);
    std::string converted;
    converted.reserve(kBlockSize * kCharsPerByte);
    BitPacker packer;
    TextCounts counts;
    while (const std::size_t n = in.read(block)) {
        converted.clear();
        if (conversion == Conversion::kTextToBinary) {
            const std::string_view text(reinterpret_cast<const char*>(block.data()), n);
            count_text(text, counts);
            packer.add(text, converted);
        } else {
            append_bits(std::span(block.data(), n), converted);
        }
        out.write(converted);
    }
    converted.clear();
    packer.finish(converted);
    out.write(converted);
    out.commit();
    return counts;
}

}  // namespace korvane

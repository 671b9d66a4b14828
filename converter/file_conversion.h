// Whole-file conversions between the text and the binary form of a bit string.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

enum class Conversion { kTextToBinary, kBinaryToText };

// What a text-to-binary conversion found in its input.
struct TextCounts {
    std::uint64_t bits = 0;    // "0" and "1" characters
    std::uint64_t others = 0;  // characters that are neither bits nor blanks or line ends
};

// True when a text holds so few bits among its other characters that it is likely not a
// text of bits at all (a binary file, plain words).
bool few_bits(const TextCounts& counts);

// Counts the bits and other characters of text into counts.
void count_text(std::string_view text, TextCounts& counts);

// Converts the file at in_path into out_path, block by block. out_path is replaced
// only when the conversion is complete; it may name the input file. Throws FileError.
// Returns what the input held (for kTextToBinary; zeros otherwise).
TextCounts convert_file(Conversion conversion, const std::string& in_path,
                        const std::string& out_path);

}  // namespace korvane

/*
 * Checks a piece of text before packing it, with line, column and digit counts kept across calls
 * so that positions stay right however the text is cut.
 */
#include "bit_text/text_bits.h"

#include <algorithm>
#include <cstdio>

namespace quarvel {

bool TextBitsReader::add(std::string_view text, std::string& out) {
    for (char c : text) {
        ++column_;
        const CharKind kind = char_kind(c);
        if (c == '\n') {
            ++line_;
            // The next character then counts as column 1.
            column_ = 0;
        } else if (kind == CharKind::kOther) {
            char shown[16];
            std::snprintf(shown, sizeof shown, c > 0x20 && c < 0x7f ? "'%c'" : "byte 0x%02X",
                          static_cast<unsigned char>(c));
            error_ = "line " + std::to_string(line_) + ", column " + std::to_string(column_) +
                     ": " + shown + " is not a \"0\" or \"1\" character";
            return false;
        }
        digits_ += kind == CharKind::kBit;
    }
    // Reached only once the whole piece has passed, so a refused piece adds nothing to out.
    packer_.add(text, out);
    return true;
}

bool holds_only_bit_text(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return char_kind(c) == CharKind::kOther; });
}

}  // namespace quarvel

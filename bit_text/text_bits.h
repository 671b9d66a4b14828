// Data files written as "0"/"1" text: their bits packed into bytes, with the
// first character that is neither a bit nor a blank named by line and column.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bit_text/bit_conversion.h"

namespace quarvel {

// Reads a text of bits fed in pieces of any size.
class TextBitsReader {
  public:
    // Appends to `out` each byte completed by the bits of `text`. False at the
    // first character that is neither a bit nor a blank: error() then names
    // it, and `text` is not packed.
    bool add(std::string_view text, std::string& out);

    // "line L, column C: 'x' is not a "0" or "1" character" after add failed.
    const std::string& error() const { return error_; }
    // The bits at the end that do not fill a byte (they are left out).
    int64_t left_over() const { return digits_ % 8; }

  private:
    BitPacker packer_;
    int64_t line_ = 1, column_ = 0, digits_ = 0;
    std::string error_;
};

// True when `text` holds only bits and blanks.
bool holds_only_bit_text(std::string_view text);

}  // namespace quarvel

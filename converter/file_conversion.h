// Whole-file conversions between the text and the binary form of a bit string.
#pragma once

#include <string>

namespace korvane {

enum class Conversion { kTextToBinary, kBinaryToText };

// Converts the file at in_path into out_path, block by block. out_path is replaced
// only when the conversion is complete; it may name the input file. Throws FileError.
void convert_file(Conversion conversion, const std::string& in_path, const std::string& out_path);

}  // namespace korvane

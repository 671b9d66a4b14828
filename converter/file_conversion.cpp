/*
 * A conversion reads blocks until the input ends, converts each into a reused string and writes
 * it, then commits the output. An exception on the way leaves commit() uncalled, and the output's
 * destructor discards the unfinished work.
 */
#include "converter/file_conversion.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "converter/bit_conversion.h"
#include "converter/file_io.h"

namespace korvane {

void convert_file(Conversion conversion, const std::string& in_path, const std::string& out_path) {
    // Opened before the output, so an unreadable input fails before anything is created.
    InputFile in(in_path);
    OutputFile out(out_path);
    std::vector<std::uint8_t> block(kBlockSize);
    std::string converted;
    converted.reserve(kBlockSize * kCharsPerByte);
    BitPacker packer;
    while (const std::size_t n = in.read(block)) {
        converted.clear();
        if (conversion == Conversion::kTextToBinary) {
            packer.add(std::string_view(reinterpret_cast<const char*>(block.data()), n), converted);
        } else {
            append_bits(std::span(block.data(), n), converted);
        }
        out.write(converted);
    }
    converted.clear();
    // Adds a byte only for text whose digit count is not a multiple of 8; for binary input the
    // packer was never fed.
    packer.finish(converted);
    out.write(converted);
    out.commit();
}

}  // namespace korvane

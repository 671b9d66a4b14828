/*
 * Loads a file into pieces for the text view, either as its own bytes or as bit characters. Both
 * readers share read_view and differ in the append step and in how many characters a byte yields;
 * progress is advanced after each block.
 */
#include "converter/view_loading.h"

#include <QFile>
#include <vector>

#include "bit_text/bit_conversion.h"
#include "converter/file_io.h"
#include "converter/text_buffer.h"

namespace korvane {

namespace {

[[noreturn]] void too_large(const std::string& path, std::uint64_t limit_bytes, const char* kind) {
    throw FileError("show", path,
                    "the file is larger than the view holds (at most " +
                        std::to_string(limit_bytes / (1024 * 1024)) + " MiB of " + kind +
                        "); korvane --to-text and --to-binary convert files of any size");
}

// Reads the file at path block by block into out, each block turned into text by
// append; chars_per_byte: characters a byte gives.
template <typename Append>
Pieces read_view(const QString& path, Progress& progress, std::uint64_t chars_per_byte,
                 const char* kind, Append append) {
    const std::string name = QFile::encodeName(path).toStdString();
    InputFile in(name);
    // The limit counts file bytes: at eight characters a byte, 256 MiB of characters allow 32 MiB
    // of file. Checking it before the reserve below also bounds that allocation.
    const std::uint64_t limit = kMaxViewChars / chars_per_byte;
    if (in.size() > limit) too_large(name, limit, kind);
    progress.set_total(in.size());
    Pieces out;
    // The division rounds down, so the extra one leaves room for a partly filled last piece.
    out.reserve(in.size() * chars_per_byte / kPieceSize + 1);
    // A block's text fills whole pieces.
    std::vector<std::uint8_t> block(kPieceSize / chars_per_byte);
    std::string text;
    std::uint64_t total = 0;
    while (const std::size_t n = in.read(block)) {
        total += n;
        // The file may have grown since it was opened.
        if (total > limit) too_large(name, limit, kind);
        // Clearing keeps the string's capacity, so later blocks can reuse its memory.
        text.clear();
        // A read may fill just part of the block; the span leaves out stale bytes after n.
        append(std::span<const std::uint8_t>(block.data(), n), text);
        append_pieces(text, out);
        progress.advance(n);
    }
    return out;
}

}  // namespace

Pieces read_text_file(const QString& path, Progress& progress) {
    return read_view(path, progress, 1, "text",
                     [](std::span<const std::uint8_t> bytes, std::string& out) {
                         // The bytes are copied without decoding, so one byte stays one character.
                         out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                     });
}

Pieces read_binary_as_bits(const QString& path, Progress& progress) {
    return read_view(path, progress, quarvel::kCharsPerByte, "binary data", quarvel::append_bits);
}

}  // namespace korvane

#include "converter/view_loading.h"

#include <QByteArray>
#include <QFile>
#include <vector>

#include "converter/bit_conversion.h"
#include "converter/file_io.h"

namespace korvane {

namespace {

[[noreturn]] void too_large(const std::string& path, std::uint64_t limit_bytes, const char* kind) {
    throw FileError("show", path,
                    "the file is larger than the view holds (at most " +
                        std::to_string(limit_bytes / (1024 * 1024)) + " MiB of " + kind +
                        "); korvane --to-text and --to-binary convert files of any size");
}

}  // namespace

DisplayRows read_text_rows(const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    InputFile in(name);
    const std::uint64_t limit = kMaxViewChars;
    if (in.size() > limit) too_large(name, limit, "text");
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(in.size()));
    std::vector<std::uint8_t> block(kBlockSize);
    while (const std::size_t n = in.read(block)) {
        if (static_cast<std::uint64_t>(bytes.size()) + n > limit) too_large(name, limit, "text");
        bytes.append(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(n));
    }
    return split_rows(QString::fromUtf8(bytes));
}

DisplayRows read_binary_rows(const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    InputFile in(name);
    const std::uint64_t limit = kMaxViewChars / kCharsPerByte;
    if (in.size() > limit) too_large(name, limit, "binary data");
    RowBuilder rows;
    rows.reserve(static_cast<qsizetype>(in.size() * kCharsPerByte));
    std::vector<std::uint8_t> block(kBlockSize);
    std::vector<char16_t> bits(kBlockSize * kCharsPerByte);
    std::uint64_t total = 0;
    while (const std::size_t n = in.read(block)) {
        total += n;
        if (total > limit) too_large(name, limit, "binary data");
        write_bits(std::span(block.data(), n), bits.data());
        rows.append(QStringView(bits.data(), static_cast<qsizetype>(n * kCharsPerByte)));
    }
    return rows.take();
}

}  // namespace korvane

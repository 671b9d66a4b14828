// Reading files for the text view. These run on a worker thread.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "converter/long_work.h"
#include "converter/text_buffer.h"

namespace korvane {

// Most bytes the view is given, to keep memory and display time in bounds: 256 MiB of
// text, or 32 MiB of binary data shown as bits.
inline constexpr std::uint64_t kMaxViewChars = 256ull * 1024 * 1024;

// The file's bytes, as they are. Throws FileError.
Pieces read_text_file(const QString& path, Progress& progress);

// The file's bytes as "0"/"1" characters, bit 7 first. Throws FileError.
Pieces read_binary_as_bits(const QString& path, Progress& progress);

}  // namespace korvane

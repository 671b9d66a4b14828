// Reading files into the text view's rows. These run on a worker thread.
#pragma once

#include <QString>
#include <cstdint>

#include "converter/view_rows.h"

namespace korvane {

// Most characters the view is given, to keep memory and display time in bounds.
inline constexpr std::uint64_t kMaxViewChars = 256ull * 1024 * 1024;

// The file's text (UTF-8) in rows. Throws FileError.
DisplayRows read_text_rows(const QString& path);

// The file's bytes as "0"/"1" characters, bit 7 first, in rows. Throws FileError.
DisplayRows read_binary_rows(const QString& path);

}  // namespace korvane

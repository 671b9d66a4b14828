// Text prepared for the text view: cut into rows so that no line of the document is
// longer than a few screen lines, which keeps even very long lines quick to show.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace korvane {

// Characters on one screen line of the view: twelve bytes of bits.
inline constexpr qsizetype kViewColumns = 96;

// Characters in one row of the document: sixteen screen lines.
inline constexpr qsizetype kRowChars = kViewColumns * 16;

// The view's document text, rows separated by '\n'; continued[i] tells that row i
// is part of the same line as row i + 1 (the break is for display only).
struct DisplayRows {
    QString text;
    std::vector<bool> continued;
};

// Builds DisplayRows from pieces of text and line breaks.
class RowBuilder {
  public:
    void reserve(qsizetype chars);

    // Appends characters that contain no line break.
    void append(QStringView piece);

    // Ends the current line.
    void line_break();

    DisplayRows take();

  private:
    DisplayRows rows_;
    qsizetype row_length_ = 0;
};

// Cuts text into rows; "\r\n", "\r", "\n" and the paragraph separator end a line.
DisplayRows split_rows(QStringView text);

}  // namespace korvane

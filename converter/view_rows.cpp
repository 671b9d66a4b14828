/*
 * Cuts text into rows of at most kRowChars characters and records whether each row's break is only
 * for display. split_rows finds the line ends and feeds the stretches between them to RowBuilder,
 * which splits long stretches itself. take() must come last, as it completes the final row.
 */
#include "converter/view_rows.h"

#include <algorithm>
#include <utility>

namespace korvane {

namespace {

// Characters that a text document takes as the end of a paragraph.
bool ends_line(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == u'\xFDD0' ||
           c == u'\xFDD1';
}

}  // namespace

void RowBuilder::reserve(qsizetype chars) {
    rows_.text.reserve(chars + chars / kRowChars + 1);
}

void RowBuilder::append(QStringView piece) {
    while (!piece.isEmpty()) {
        // Breaking only when more text arrives keeps a line of exactly 1536 characters in one row;
        // 1537 give rows of 1536 and 1.
        if (row_length_ == kRowChars) {
            rows_.text.append(u'\n');
            rows_.continued.push_back(true);
            row_length_ = 0;
        }
        const qsizetype take = std::min(piece.size(), kRowChars - row_length_);
        rows_.text.append(piece.first(take));
        row_length_ += take;
        piece = piece.sliced(take);
    }
}

void RowBuilder::line_break() {
    rows_.text.append(u'\n');
    rows_.continued.push_back(false);
    row_length_ = 0;
}

DisplayRows RowBuilder::take() {
    // The last row has no '\n' but still needs its entry, so empty text gives one empty row.
    rows_.continued.push_back(false);
    DisplayRows done = std::move(rows_);
    rows_ = {};
    row_length_ = 0;
    return done;
}

DisplayRows split_rows(QStringView text) {
    RowBuilder rows;
    rows.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!ends_line(c)) continue;
        rows.append(text.sliced(start, i - start));
        rows.line_break();
        // Skips the '\n' of a "\r\n" pair, which would otherwise add an empty row.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    rows.append(text.sliced(start));
    return rows.take();
}

}  // namespace korvane

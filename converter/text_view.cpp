#include "converter/text_view.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextBlock>
#include <cmath>

namespace korvane {

namespace {

// Block state of a row whose line goes on in the next row.
constexpr int kContinuedRow = 1;

}  // namespace

TextView::TextView(QWidget* parent) : QPlainTextEdit(parent) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The margins beside the text area take the text's background.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    connect(document(), &QTextDocument::contentsChange, this, &TextView::keep_row_states);
}

void TextView::keep_row_states(int position, int /*removed*/, int added) {
    // A line break typed or pasted into a row leaves the row's state on its first part;
    // it belongs to the last part, and the breaks before it are the user's.
    if (added == 0) return;
    QTextBlock first = document()->findBlock(position);
    const QTextBlock last = document()->findBlock(position + added);
    if (!first.isValid() || !last.isValid() || first == last) return;
    const int state = first.userState();
    for (QTextBlock b = first; b.isValid() && b != last; b = b.next()) b.setUserState(-1);
    QTextBlock(last).setUserState(state);
}

void TextView::show_rows(const DisplayRows& rows) {
    setPlainText(rows.text);
    std::size_t i = 0;
    for (QTextBlock b = document()->firstBlock(); b.isValid() && i < rows.continued.size();
         b = b.next(), ++i) {
        if (rows.continued[i]) b.setUserState(kContinuedRow);
    }
}

void TextView::visit_text(const std::function<void(QStringView)>& sink) const {
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next()) {
        sink(b.text());
        if (b.next().isValid() && b.userState() != kContinuedRow) sink(u"\n");
    }
}

void TextView::resizeEvent(QResizeEvent* event) {
    // The margins first, so that the document is laid out once, for the final width.
    fit_columns();
    QPlainTextEdit::resizeEvent(event);
}

void TextView::fit_columns() {
    const qreal advance = QFontMetricsF(font()).horizontalAdvance(u'0');
    const qreal margins = 2 * document()->documentMargin() + cursorWidth();
    const int wanted = static_cast<int>(std::ceil(kViewColumns * advance + margins + 0.5));
    const int full = viewport()->width() + side_margin_;
    const int spare = std::max(0, full - wanted);
    if (spare == side_margin_) return;
    side_margin_ = spare;
    setViewportMargins(spare / 2, 0, spare - spare / 2, 0);
}

}  // namespace korvane

// The text view: a plain-text editor that shows its document in display rows
// (view_rows.h) and gives back the text without the display-only breaks.
#pragma once

#include <QPlainTextEdit>
#include <QStringView>
#include <functional>

#include "converter/view_rows.h"

namespace korvane {

class TextView : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit TextView(QWidget* parent = nullptr);

    // Replaces the contents with rows.
    void show_rows(const DisplayRows& rows);

    // Hands the text to sink in order, piece by piece; rows of one line are joined and
    // every line but the last ends in '\n'.
    void visit_text(const std::function<void(QStringView)>& sink) const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Narrows the text area to exactly kViewColumns characters, so that long rows wrap
    // into even screen lines.
    void fit_columns();

    // Keeps the display-only breaks in place when the user edits across rows.
    void keep_row_states(int position, int removed, int added);

    int side_margin_ = 0;
};

}  // namespace korvane

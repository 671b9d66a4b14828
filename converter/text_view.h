// The text view: shows and edits the bytes of a text exactly as they are saved. Lines
// wrap into display rows of kViewColumns characters; the wrapping exists only on the
// screen, never in the text, the clipboard or a saved file. Each byte is one character
// (ISO 8859-1); control characters are shown as their codes.
#pragma once

#include <QAbstractScrollArea>
#include <string>

#include "converter/text_buffer.h"

namespace korvane {

class LongWork;

class TextView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    using Pos = TextBuffer::Pos;

    // Copies run as work, with progress and Cancel; while any work runs the view takes
    // no edits.
    explicit TextView(LongWork& work, QWidget* parent = nullptr);

    // Replaces the text; nothing to undo afterwards.
    void set_text(std::string bytes);
    const std::string& text() const { return buffer_.bytes(); }
    void clear() { set_text({}); }

    void setReadOnly(bool read_only);

    // The selection runs from anchor to cursor.
    void set_caret(Pos cursor, Pos anchor);

    void select_all();
    // Copies the selection to the clipboard as work; ends with copyFinished.
    void copy();
    // Copies the selection as work, then deletes it.
    void cut();
    // Replaces the selection by the clipboard's text.
    void paste();
    void undo();
    void redo();

  signals:
    // A copy ended: ok when the clipboard holds the selection; failure says why it
    // could not.
    void copyFinished(bool ok, const QString& failure);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    bool editable() const;
    Pos selection_start() const { return std::min(caret_.cursor, caret_.anchor); }
    Pos selection_end() const { return std::max(caret_.cursor, caret_.anchor); }
    bool has_selection() const { return caret_.cursor != caret_.anchor; }

    // Copies the selection as work; then_erase: and deletes it, for a cut.
    void copy_selection(bool then_erase);
    // Replaces the selection by bytes.
    void type(const std::string& bytes, bool typing = false);
    void erase(Pos from, Pos to);
    // Keeps the caret's column, the top row and the scroll bar in step with an edit.
    void after_edit();
    // Moves the cursor; extend keeps the anchor, for a selection.
    void move_to(Pos p, bool extend, bool keep_column = false);
    // The position in the row starting at row nearest the column.
    Pos at_column(Pos row, std::size_t column) const;
    Pos position_at(QPoint point) const;
    // Left edge of the text: the rows are centred in the view.
    qreal text_left() const;
    // The cell of the cursor, in the viewport.
    QRectF cursor_cell() const;
    // Takes the largest size of the fixed-pitch font, up to the desktop's, at which a row
    // fits across the view.
    void fit_font();
    bool handle_move_key(QKeyEvent* event);

    int visible_rows() const;
    void scroll_rows(int rows);
    void keep_top_in_range();
    void ensure_cursor_visible();
    void sync_scroll_bar();
    void scroll_bar_moved(int value);

    TextBuffer buffer_;
    LongWork& work_;
    TextBuffer::Caret caret_;
    std::size_t goal_column_ = 0;
    Pos top_ = 0;  // start of the first row shown
    bool read_only_ = false;
    bool syncing_ = false;
    int scroll_action_ = 0;
    QFont base_font_;
    qreal cell_width_ = 8;
    int row_height_ = 16;
    int ascent_ = 12;
};

}  // namespace korvane

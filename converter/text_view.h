// The text view: shows and edits the bytes of a text exactly as they are saved. Lines
// wrap into display rows of kViewColumns characters; on the screen only, the bits are
// grouped in bytes by a thin gap and each row starts with the byte offset of its first
// bit. None of this reaches the text, the clipboard or a saved file. Each byte is one
// character (ISO 8859-1); control characters are shown as their codes.
#pragma once

#include <QAbstractScrollArea>
#include <QClipboard>
#include <string>
#include <vector>

#include "converter/text_buffer.h"

namespace korvane {

class LongWork;

// Pastes of this many bytes or more run as work, with progress and Cancel; a selection
// this large is not offered to the desktop's middle-click selection.
inline constexpr std::size_t kLongPaste = 4 << 20;

class TextView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    using Pos = TextBuffer::Pos;

    // Copies and long pastes run as work, with progress and Cancel; while any work runs
    // the view takes no edits.
    explicit TextView(LongWork& work, QWidget* parent = nullptr);

    // Replaces the text; nothing to undo afterwards, and nothing modified.
    void set_text(std::string_view bytes);
    void set_pieces(Pieces pieces);
    std::string text() const { return buffer_.text(); }
    const TextBuffer& buffer() const { return buffer_; }

    // Whether the text changed since it was set or last marked saved.
    bool modified() const { return buffer_.modified(); }
    void mark_saved();

    void setReadOnly(bool read_only);
    bool editable() const;

    // The selection runs from anchor to cursor.
    void set_caret(Pos cursor, Pos anchor);
    Pos cursor() const { return caret_.cursor; }
    Pos selection_start() const { return std::min(caret_.cursor, caret_.anchor); }
    Pos selection_end() const { return std::max(caret_.cursor, caret_.anchor); }
    bool has_selection() const { return caret_.cursor != caret_.anchor; }

    void select_all();
    // Copies the selection to the clipboard as work; ends with copyFinished.
    void copy();
    // Copies the selection as work, then deletes it.
    void cut();
    // Replaces the selection by the clipboard's text.
    void paste();
    void undo();
    void redo();
    // Empties the view as one edit, which undo takes back.
    void clear_text();

    // The cell of the character at p in the viewport; empty when its row is not shown.
    QRectF cell_rect(Pos p) const;
    // The position nearest a point of the viewport.
    Pos position_at_point(QPoint point) const { return position_at(point); }

  signals:
    // A copy ended: ok when the clipboard holds the selection; failure says why it
    // could not.
    void copyFinished(bool ok, const QString& failure);
    // An edit could not be made (no memory); the text is as it was.
    void editFailed(const QString& failure);
    // The text changed, or was set.
    void changed();
    // The cursor or the selection moved.
    void caretMoved();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    // Characters' width of the offset column, its gap to the text included.
    static constexpr std::size_t kOffsetColumns = 10;
    static qreal gap_for(qreal cell) { return std::max<qreal>(2, cell / 3); }

    // Copies the selection as work; then_erase: and deletes it, for a cut.
    void copy_selection(bool then_erase);
    // Pastes the clipboard's text; running out of memory is reported through editFailed.
    void paste_from(QClipboard::Mode mode);
    void start_paste(QClipboard::Mode mode);
    void replace_selection(TextBuffer::Prepared pieces);
    // Makes the selection the desktop's selection, for a middle click elsewhere.
    void offer_selection();
    // Replaces the selection by bytes.
    void type(const std::string& bytes, bool typing = false);
    // typing: a Backspace, which joins a run of typing.
    void erase(Pos from, Pos to, bool typing = false);
    void take_step(bool undoing);
    // Runs edit; running out of memory is reported through editFailed.
    template <typename Edit>
    void guarded(const char* what, Edit edit);
    // Keeps the caret's column, the top row and the scroll bar in step with an edit.
    void after_edit();
    // Tells assistive technology where the caret is.
    void tell_caret();
    // Moves the cursor; extend keeps the anchor, for a selection.
    void move_to(Pos p, bool extend, bool keep_column = false);
    // The position in the row starting at row nearest the column.
    Pos at_column(Pos row, std::size_t column) const;
    Pos position_at(QPoint point) const;
    // Left edge of the text, after the offset column: the rows are centred in the view.
    qreal text_left() const;
    // Left edges of the characters in [start, end) of a row, and the edge after the last;
    // bits_before: bits before start, which place the gaps between bytes.
    std::vector<qreal> row_layout(Pos start, Pos end, std::size_t bits_before) const;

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
    qreal gap_ = 2;
    int row_height_ = 16;
    int ascent_ = 12;
};

}  // namespace korvane

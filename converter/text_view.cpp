/*
 * Shows a TextBuffer as rows of bits with an offset column, and edits it. Input from keys, mouse,
 * clipboard and input method becomes either an edit of the buffer followed by after_edit, or a
 * caret move through move_to; both bring the cursor's row into view. top_ holds the start of the
 * first row shown, and painting, hit testing and scrolling walk the rows from there. row_layout
 * gives painting and hit testing the same horizontal positions. Copies and long pastes run as jobs
 * on work_, and editable() refuses edits while one runs.
 */
#include "converter/text_view.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "converter/long_work.h"
#include "converter/text_view_accessible.h"

namespace korvane {

namespace {

constexpr int kTopMargin = 2;
constexpr int kSideMargin = 4;
// Bytes a copy job handles between two looks at the cancel button.
constexpr std::size_t kCopyBlock = 1 << 20;

// A byte without a character of its own is shown as its code, in small hexadecimal
// digits in a frame; every other byte as its ISO 8859-1 character.
bool shown_as_code(unsigned char b) {
    return b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0);
}

bool is_ascii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The lead byte's high bits tell the length, and each further byte carries six bits: U+00E9
// becomes C3 A9, and U+20AC becomes E2 82 AC.
void append_utf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The bytes typed or pasted text stands for: a character the view can show is its
// byte; any other is written in UTF-8.
std::string bytes_of_text(QStringView text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // U+00E9 becomes the single byte E9, which the view shows as the same character; U+20AC
        // has no byte of its own and becomes three.
        if (c < 0x100) {
            out.push_back(static_cast<char>(c));
        } else {
            append_utf8(c, out);
        }
    }
    return out;
}

// The clipboard's form of bytes: the characters the view shows them as, in UTF-8.
void append_clipboard_text(std::string_view bytes, QByteArray& out) {
    if (is_ascii(bytes)) {
        out.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        return;
    }
    std::string encoded;
    encoded.reserve(bytes.size() * 2);
    for (char c : bytes) append_utf8(static_cast<unsigned char>(c), encoded);
    out.append(encoded.data(), static_cast<qsizetype>(encoded.size()));
}

enum class Motion {
    kNextChar,
    kPreviousChar,
    kNextRow,
    kPreviousRow,
    kRowStart,
    kRowEnd,
    kNextPage,
    kPreviousPage,
    kStart,
    kEnd,
    kNextWord,
    kPreviousWord,
};

// One caret motion with its two standard keys: the one that moves and the one that extends the
// selection. handle_move_key looks the pressed key up in a table of these, so the platform's own
// bindings apply.
struct MoveKey {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    Motion motion;
};

constexpr MoveKey kMoveKeys[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Motion::kNextChar},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Motion::kPreviousChar},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Motion::kNextRow},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Motion::kPreviousRow},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Motion::kRowStart},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Motion::kRowEnd},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Motion::kNextPage},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Motion::kPreviousPage},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Motion::kStart},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Motion::kEnd},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Motion::kNextWord},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Motion::kPreviousWord},
};

}  // namespace

TextView::TextView(LongWork& work, QWidget* parent) : QAbstractScrollArea(parent), work_(work) {
    TextViewAccessible::install();
    base_font_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fit_font();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    // Qt sends actionTriggered before the value changes, so the action is known by the time
    // scroll_bar_moved runs.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { scroll_action_ = action; });
    // Value changes made by sync_scroll_bar are not the user's and must not move the text again.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncing_) scroll_bar_moved(value);
    });
    sync_scroll_bar();
}

// Starts from base_font_ and goes down by half points until a whole row fits the viewport, so a
// wider window gets the larger font back. If no size above 6 fits, the last one tried stays.
void TextView::fit_font() {
    QFont fitted = base_font_;
    const qreal room = viewport()->width() - 2 * kSideMargin;
    // A row: the offset column, then the bits of twelve bytes with a gap after each byte.
    const auto row_width = [](qreal cell) {
        return (kOffsetColumns + kViewColumns) * cell + (kViewColumns / 8) * gap_for(cell);
    };
    // A font set in pixels reports a point size of -1; the loop is then skipped and the font used
    // as it is.
    for (qreal size = base_font_.pointSizeF(); size > 6 && fitted.pointSizeF() > 0; size -= 0.5) {
        fitted.setPointSizeF(size);
        if (row_width(QFontMetricsF(fitted).horizontalAdvance(u'0')) <= room) break;
    }
    setFont(fitted);
    const QFontMetricsF metrics(fitted);
    cell_width_ = metrics.horizontalAdvance(u'0');
    gap_ = gap_for(cell_width_);
    row_height_ = static_cast<int>(std::ceil(metrics.lineSpacing()));
    ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
}

void TextView::set_text(std::string_view bytes) {
    Pieces pieces;
    append_pieces(bytes, pieces);
    set_pieces(std::move(pieces));
}

// Old positions may lie past the end of the new text, so caret and top row go back to 0 before the
// scroll bar is set from them.
void TextView::set_pieces(Pieces pieces) {
    buffer_.reset(std::move(pieces));
    caret_ = {};
    goal_column_ = 0;
    top_ = 0;
    sync_scroll_bar();
    viewport()->update();
    emit changed();
}

void TextView::setReadOnly(bool read_only) {
    read_only_ = read_only;
    viewport()->update();
}

// A job may be reading the buffer on the worker thread, as a copy does, so edits have to wait
// until it has ended.
bool TextView::editable() const {
    return !read_only_ && !work_.running();
}

void TextView::set_caret(Pos cursor, Pos anchor) {
    caret_.anchor = std::min(anchor, buffer_.size());
    move_to(std::min(cursor, buffer_.size()), true);
}

void TextView::select_all() {
    caret_.anchor = 0;
    move_to(buffer_.size(), true);
}

void TextView::copy() {
    copy_selection(false);
}

void TextView::cut() {
    if (editable()) copy_selection(true);
}

// The job collects the bytes and the done handler gives them to the clipboard; both share text,
// which lives as long as either holds it. A cut erases nothing until the clipboard has the bytes,
// so a cancelled or failed one leaves the text alone.
void TextView::copy_selection(bool then_erase) {
    if (!has_selection()) return;
    const Pos from = selection_start();
    const Pos to = selection_end();
    auto text = std::make_shared<QByteArray>();
    const TextBuffer* buffer = &buffer_;
    const auto job = [buffer, from, to, text](Progress& progress) {
        progress.set_total(to - from);
        text->reserve(static_cast<qsizetype>(to - from));
        buffer->for_each_run(from, to, [&](std::string_view run) {
            append_clipboard_text(run, *text);
            progress.advance(run.size());
        });
    };
    const auto done = [this, text, from, to, then_erase](const LongWork::Result& result) {
        // Cancel can be asked for when the job has already done its work, so the request is
        // checked once more.
        const bool ok = result.outcome == LongWork::Outcome::kDone && !work_.cancel_requested();
        if (ok) {
            auto* mime = new QMimeData;
            mime->setData(QStringLiteral("text/plain"), *text);
            QGuiApplication::clipboard()->setMimeData(mime);
            if (then_erase) erase(from, to);
        }
        emit copyFinished(ok, result.failure);
    };
    work_.start(QStringLiteral("Copying the selection to the clipboard..."),
                QStringLiteral("the selection"), job, done);
}

void TextView::paste() {
    paste_from(QClipboard::Clipboard);
}

// Catches what start_paste throws while it works directly; a long paste ends later, outside this
// try, and reports for itself.
void TextView::paste_from(QClipboard::Mode mode) {
    if (!editable()) return;
    try {
        start_paste(mode);
    } catch (const std::bad_alloc&) {
        emit editFailed(QStringLiteral("Not enough memory for the paste; the text is as it was."));
    }
}

void TextView::start_paste(QClipboard::Mode mode) {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(mode);
    if (!mime || !mime->hasText()) return;
    const QByteArray raw = mime->data(QStringLiteral("text/plain"));
    // Turns the clipboard's text into pieces of bytes; on the worker for a long text.
    const auto convert = [raw, text = raw.isEmpty() ? mime->text() : QString()] {
        const std::string_view raw_bytes(raw.constData(), static_cast<std::size_t>(raw.size()));
        Pieces pieces;
        // ASCII needs no decoding and goes in as it stands, which spares a large paste of bits the
        // detour through UTF-16.
        if (!raw.isEmpty() && is_ascii(raw_bytes)) {
            append_pieces(raw_bytes, pieces);
        } else {
            append_pieces(bytes_of_text(raw.isEmpty() ? QStringView(text)
                                                      : QStringView(QString::fromUtf8(raw))),
                          pieces);
        }
        return pieces;
    };
    // Short pastes are put in at once. So is text that came without raw bytes, whose size here is
    // 0.
    if (static_cast<std::size_t>(raw.size()) < kLongPaste) {
        replace_selection(TextBuffer::prepare(convert()));
        return;
    }
    auto pieces = std::make_shared<TextBuffer::Prepared>();
    work_.start(
        QStringLiteral("Pasting..."), QStringLiteral("the paste"),
        [convert, pieces](Progress&) { *pieces = TextBuffer::prepare(convert()); },
        [this, pieces](const LongWork::Result& result) {
            if (result.outcome == LongWork::Outcome::kFailed) {
                emit editFailed(result.failure + QStringLiteral(" The text is as it was."));
            } else if (result.outcome == LongWork::Outcome::kDone && !work_.cancel_requested()) {
                // This runs after paste_from has returned, so it needs a handler of its own.
                try {
                    replace_selection(std::move(*pieces));
                } catch (const std::bad_alloc&) {
                    emit editFailed(
                        QStringLiteral("Not enough memory for the paste; the text is as it was."));
                }
            }
        });
}

// Replaces the selection in one undo step, with the old caret to go back to. The size is added up
// first, because the pieces are moved into the buffer.
void TextView::replace_selection(TextBuffer::Prepared pieces) {
    const Pos from = selection_start();
    std::size_t size = 0;
    for (const std::string& p : pieces.pieces) size += p.size();
    buffer_.replace(from, selection_end(), std::move(pieces), caret_);
    caret_.cursor = caret_.anchor = from + size;
    after_edit();
}

void TextView::undo() {
    take_step(true);
}

void TextView::redo() {
    take_step(false);
}

void TextView::take_step(bool undoing) {
    if (!editable()) return;
    guarded(undoing ? "the undo" : "the redo", [&] {
        if (const auto caret = undoing ? buffer_.undo() : buffer_.redo()) {
            caret_ = *caret;
            after_edit();
        }
    });
}

// Selects the whole text first, so that the step stores this selection and undo shows it again.
void TextView::clear_text() {
    if (!editable() || buffer_.size() == 0) return;
    caret_.anchor = 0;
    caret_.cursor = buffer_.size();
    erase(0, buffer_.size());
}

void TextView::mark_saved() {
    buffer_.mark_saved();
    emit changed();
}

// Runs edit and turns a lack of memory into editFailed. When the buffer throws, the rest of edit
// is skipped, so the caret is not moved for an edit that did not happen.
template <typename Edit>
void TextView::guarded(const char* what, Edit edit) {
    try {
        edit();
    } catch (const std::bad_alloc&) {
        emit editFailed(QStringLiteral("Not enough memory for %1; the text is as it was.")
                            .arg(QString::fromLatin1(what)));
    }
}

void TextView::type(const std::string& bytes, bool typing) {
    if (!editable()) return;
    guarded("the edit", [&] {
        const Pos from = selection_start();
        // Typing over a selection is a step of its own, apart from the typing before and after it.
        // caret_ is still the old one here, for undo to restore.
        buffer_.replace(from, selection_end(), bytes, caret_, typing && !has_selection());
        caret_.cursor = caret_.anchor = from + bytes.size();
        after_edit();
    });
}

void TextView::erase(Pos from, Pos to, bool typing) {
    if (!editable() || from == to) return;
    guarded("the edit", [&] {
        buffer_.replace(from, to, std::string_view(), caret_, typing);
        caret_.cursor = caret_.anchor = from;
        after_edit();
    });
}

// The edit may have shifted the row boundaries or shortened the text, so top_ is moved back onto a
// row start before ensure_cursor_visible walks the rows from it.
void TextView::after_edit() {
    goal_column_ = caret_.cursor - buffer_.row_start(caret_.cursor);
    top_ = buffer_.row_start(std::min(top_, buffer_.size()));
    ensure_cursor_visible();
    tell_caret();
    emit changed();
}

void TextView::tell_caret() {
    if (!QAccessible::isActive()) return;
    QAccessibleTextCursorEvent event(this, static_cast<int>(caret_.cursor));
    QAccessible::updateAccessibility(&event);
}

// extend leaves the anchor where it is, which makes or grows a selection. keep_column is for
// vertical moves: from column 50 through a row of 10 characters the cursor stands at 10, and on
// the next long row at 50 again. A move also ends the typing run, so that later typing is undone
// separately.
void TextView::move_to(Pos p, bool extend, bool keep_column) {
    caret_.cursor = p;
    if (!extend) caret_.anchor = p;
    if (!keep_column) goal_column_ = p - buffer_.row_start(p);
    buffer_.end_typing();
    ensure_cursor_visible();
    tell_caret();
    emit caretMoved();
}

TextView::Pos TextView::at_column(Pos row, std::size_t column) const {
    return std::min(row + column, buffer_.row_end(row));
}

bool TextView::handle_move_key(QKeyEvent* event) {
    for (const MoveKey& key : kMoveKeys) {
        const bool extend = event->matches(key.select);
        if (!extend && !event->matches(key.move)) continue;
        const Pos cursor = caret_.cursor;
        const Pos row = buffer_.row_start(cursor);
        // Left or Right without extending closes a selection at its edge instead of going on from
        // the cursor.
        const bool collapse = has_selection() && !extend;
        const auto rows_on = [&](int count, bool down) {
            Pos r = row;
            for (int i = 0; i < count; ++i) {
                const auto next = down ? buffer_.next_row(r) : buffer_.previous_row(r);
                if (!next) return down ? buffer_.size() : Pos{0};
                r = *next;
            }
            return at_column(r, goal_column_);
        };
        // One row less than the view, so that a row of the old page stays in sight.
        const int page = std::max(1, visible_rows() - 1);
        switch (key.motion) {
            case Motion::kNextChar:
                move_to(collapse ? selection_end() : buffer_.next_char(cursor), extend);
                break;
            case Motion::kPreviousChar:
                move_to(collapse ? selection_start() : buffer_.previous_char(cursor), extend);
                break;
            case Motion::kNextRow:
                move_to(rows_on(1, true), extend, true);
                break;
            case Motion::kPreviousRow:
                move_to(rows_on(1, false), extend, true);
                break;
            case Motion::kNextPage:
                // Scrolled first, so that the cursor keeps its height in the view where the text
                // allows; moving first would scroll just far enough to show it.
                scroll_rows(page);
                move_to(rows_on(page, true), extend, true);
                break;
            case Motion::kPreviousPage:
                scroll_rows(-page);
                move_to(rows_on(page, false), extend, true);
                break;
            case Motion::kRowStart:
                move_to(row, extend);
                break;
            case Motion::kRowEnd:
                move_to(buffer_.row_end(row), extend);
                break;
            case Motion::kStart:
                move_to(0, extend);
                break;
            case Motion::kEnd:
                move_to(buffer_.size(), extend);
                break;
            case Motion::kNextWord:
                // Over the rest of this word, then over the blanks: in "01 10", from 0 to 2 and on
                // to 3. The way back below takes the blanks first: from 3 to 2, then to 0.
                move_to(buffer_.skip(buffer_.skip(cursor, true, false), true, true), extend);
                break;
            case Motion::kPreviousWord:
                move_to(buffer_.skip(buffer_.skip(cursor, false, true), false, false), extend);
                break;
        }
        return true;
    }
    return false;
}

// Tries the standard commands, then caret moves, then the editing keys, then plain text; what is
// left goes to the base class. The order keeps a shortcut from being typed as text.
void TextView::keyPressEvent(QKeyEvent* event) {
    const struct {
        QKeySequence::StandardKey key;
        void (TextView::*command)();
    } commands[] = {
        {QKeySequence::SelectAll, &TextView::select_all},
        {QKeySequence::Copy, &TextView::copy},
        {QKeySequence::Cut, &TextView::cut},
        {QKeySequence::Paste, &TextView::paste},
        {QKeySequence::Undo, &TextView::undo},
        {QKeySequence::Redo, &TextView::redo},
    };
    for (const auto& c : commands) {
        if (event->matches(c.key)) {
            (this->*c.command)();
            return;
        }
    }
    if (handle_move_key(event)) return;
    const Pos cursor = caret_.cursor;
    switch (event->key()) {
        case Qt::Key_Backspace:
            if (has_selection()) {
                erase(selection_start(), selection_end());
            } else {
                // Passed as typing, so that a run of Backspace is undone in one step. At the start
                // of the text the range is empty and erase does nothing.
                erase(buffer_.previous_char(cursor), cursor, true);
            }
            return;
        case Qt::Key_Delete:
            erase(has_selection() ? selection_start() : cursor,
                  has_selection() ? selection_end() : buffer_.next_char(cursor));
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            type(std::string(buffer_.line_end()));
            return;
        default:
            break;
    }
    const QString text = event->text();
    // Tab does not count as printable, and neither does half of a surrogate pair, so both are let
    // in by name.
    const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\t' || c.isPrint() || c.isSurrogate();
    });
    if (printable && !(event->modifiers() & Qt::ControlModifier)) {
        type(bytes_of_text(text), true);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool TextView::focusNextPrevChild(bool /*next*/) {
    // Tab is a character of the text.
    return false;
}

qreal TextView::text_left() const {
    const qreal width = (kOffsetColumns + kViewColumns) * cell_width_ + (kViewColumns / 8) * gap_;
    return std::max<qreal>(kSideMargin, (viewport()->width() - width) / 2) +
           kOffsetColumns * cell_width_;
}

// Gives the left edge of each character and, as one more entry, the right end of the row, so that
// a cursor there has a position too. Gaps follow the bit count of the whole text, not of the row:
// with 5 bits before it, a row has its first gap after its third bit.
std::vector<qreal> TextView::row_layout(Pos start, Pos end, std::size_t bits_before) const {
    std::vector<qreal> xs;
    xs.reserve(end - start + 1);
    qreal x = text_left();
    std::size_t bits = bits_before;
    buffer_.for_each_run(start, end, [&](std::string_view run) {
        for (const char c : run) {
            xs.push_back(x);
            x += cell_width_;
            // A gap after the last bit of each byte.
            if ((c == '0' || c == '1') && ++bits % 8 == 0) x += gap_;
        }
    });
    xs.push_back(x);
    return xs;
}

// A point above the view gives the row before the top one, which lets a drag go upwards; a point
// below the last row gives the last row.
TextView::Pos TextView::position_at(QPoint point) const {
    Pos row = top_;
    if (point.y() < 0) {
        row = buffer_.previous_row(top_).value_or(top_);
    } else {
        for (int i = (point.y() - kTopMargin) / row_height_; i > 0; --i) {
            const auto next = buffer_.next_row(row);
            if (!next) break;
            row = *next;
        }
    }
    const Pos end = buffer_.row_end(row);
    const std::vector<qreal> xs = row_layout(row, end, buffer_.bits_before(row));
    // The nearest boundary between characters.
    std::size_t column = 0;
    // The positions rise from left to right, so the search can stop at the first boundary that is
    // further away. Halfway counts as the right one: with boundaries at 100 and 110, a point at
    // 105 gives the second.
    while (column + 1 < xs.size() &&
           std::abs(xs[column + 1] - point.x()) <= std::abs(xs[column] - point.x())) {
        ++column;
    }
    return row + column;
}

void TextView::mousePressEvent(QMouseEvent* event) {
    const Pos at = position_at(event->position().toPoint());
    if (event->button() == Qt::MiddleButton) {
        // Pastes the selection of the X11 desktop where the pointer is.
        if (!editable() || !QGuiApplication::clipboard()->supportsSelection()) return;
        move_to(at, false);
        paste_from(QClipboard::Selection);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    move_to(at, event->modifiers() & Qt::ShiftModifier);
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint point = event->position().toPoint();
    // A drag outside the view scrolls one row for each move of the mouse, before the position is
    // worked out against the new top row.
    if (point.y() < 0) scroll_rows(-1);
    if (point.y() > viewport()->height()) scroll_rows(1);
    move_to(position_at(point), true);
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) offer_selection();
}

void TextView::offer_selection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A selection of a sensible size becomes the desktop's selection, for a middle click.
    if (!has_selection() || !clipboard->supportsSelection() ||
        selection_end() - selection_start() > kLongPaste) {
        return;
    }
    QByteArray text;
    buffer_.for_each_run(selection_start(), selection_end(),
                         [&](std::string_view run) { append_clipboard_text(run, text); });
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain"), text);
    clipboard->setMimeData(mime, QClipboard::Selection);
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Selects the word under the pointer: the bytes between blanks and line ends.
    const Pos at = position_at(event->position().toPoint());
    caret_.anchor = buffer_.skip(at, false, false);
    move_to(buffer_.skip(at, true, false), true);
    offer_selection();
}

void TextView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) type(bytes_of_text(event->commitString()), true);
    event->accept();
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            return editable();
        case Qt::ImCursorRectangle:
            // cell_rect counts from the viewport's corner, while the input method expects the
            // widget's.
            return cell_rect(caret_.cursor).translated(viewport()->pos());
        case Qt::ImFont:
            return font();
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// Walks the rows from top_ and gives an empty rectangle when p's row is above the view or below
// its last, partly visible row. The layout is made up to p, so its last entry is p's left edge.
QRectF TextView::cell_rect(Pos p) const {
    const Pos row = buffer_.row_start(std::min(p, buffer_.size()));
    int index = 0;
    std::optional<Pos> r = top_;
    for (; r && *r < row && index <= visible_rows(); r = buffer_.next_row(*r)) ++index;
    if (!r || *r != row || index > visible_rows()) return {};
    const std::vector<qreal> xs = row_layout(row, p, buffer_.bits_before(row));
    return QRectF(xs.back(), kTopMargin + index * row_height_, cell_width_, row_height_);
}

void TextView::wheelEvent(QWheelEvent* event) {
    // One notch of the wheel, 120 units, scrolls three rows.
    scroll_rows(-event->angleDelta().y() / 40);
    event->accept();
}

void TextView::focusInEvent(QFocusEvent* event) {
    // The cursor is drawn only with the focus, so the view has to be painted again.
    viewport()->update();
    QAbstractScrollArea::focusInEvent(event);
}

void TextView::focusOutEvent(QFocusEvent* event) {
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

// Items are enabled as things are when the menu opens. Undo, redo, cut and paste check editable()
// again when they run, so a job started meanwhile still holds them off.
void TextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const bool can_edit = editable();
    const auto add = [&](const QString& text, void (TextView::*command)(), bool enabled) {
        menu.addAction(text, this, command)->setEnabled(enabled);
    };
    add(QStringLiteral("&Undo"), &TextView::undo, can_edit);
    add(QStringLiteral("&Redo"), &TextView::redo, can_edit);
    menu.addSeparator();
    add(QStringLiteral("Cu&t"), &TextView::cut, can_edit && has_selection());
    add(QStringLiteral("&Copy"), &TextView::copy, has_selection() && !work_.running());
    add(QStringLiteral("&Paste"), &TextView::paste, can_edit);
    menu.addSeparator();
    add(QStringLiteral("Select &All"), &TextView::select_all, true);
    menu.exec(event->globalPos());
}

int TextView::visible_rows() const {
    return std::max(1, (viewport()->height() - kTopMargin) / row_height_);
}

// Goes row by row, since the text alone tells where rows start, and stops at the first or last
// row. At most one of the two loops runs, by the sign of rows.
void TextView::scroll_rows(int rows) {
    for (; rows > 0; --rows) {
        const auto next = buffer_.next_row(top_);
        if (!next) break;
        top_ = *next;
    }
    for (; rows < 0; ++rows) {
        const auto previous = buffer_.previous_row(top_);
        if (!previous) break;
        top_ = *previous;
    }
    keep_top_in_range();
}

void TextView::keep_top_in_range() {
    // The last page is full: the top row is at most a screen's rows above the last row.
    Pos last_top = buffer_.row_start(buffer_.size());
    // Begins at 1 because the last row is one of those shown: with 20 visible rows it goes 19
    // back. In a text shorter than the view it ends at 0, which keeps top_ at 0.
    for (int i = 1; i < visible_rows(); ++i) {
        const auto previous = buffer_.previous_row(last_top);
        if (!previous) break;
        last_top = *previous;
    }
    top_ = std::min(top_, last_top);
    sync_scroll_bar();
    viewport()->update();
}

void TextView::ensure_cursor_visible() {
    const Pos row = buffer_.row_start(caret_.cursor);
    if (row < top_) {
        top_ = row;
    } else {
        Pos r = top_;
        int shown = 1;
        // Looks no further than a screen, so a jump across a large text does not walk all the rows
        // between.
        while (r < row && shown < visible_rows()) {
            r = buffer_.next_row(r).value_or(row);
            ++shown;
        }
        if (r < row || (r == row && shown > visible_rows())) {
            top_ = row;
            // With 20 visible rows this goes back 19 from the cursor's row, which is then the last
            // one in view.
            scroll_rows(1 - visible_rows());
        }
    }
    keep_top_in_range();
}

// syncing_ is set around the calls because setRange and setValue can emit valueChanged, which
// would come back through scroll_bar_moved and change top_.
void TextView::sync_scroll_bar() {
    // The bar counts steps of one full row's bytes; rows of short lines share a step.
    syncing_ = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, static_cast<int>(buffer_.size() / kViewColumns));
    bar->setPageStep(visible_rows());
    bar->setSingleStep(1);
    bar->setValue(static_cast<int>(top_ / kViewColumns));
    syncing_ = false;
}

// Arrow and page clicks scroll by rows from top_, as one step of the bar can cover several short
// rows; the bar is then set to match. Any other change, such as dragging, takes the value as an
// offset in the text.
void TextView::scroll_bar_moved(int value) {
    // Taken and cleared together, so that a later change without an action is not mistaken for a
    // step.
    const int action = std::exchange(scroll_action_, QAbstractSlider::SliderNoAction);
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            scroll_rows(1);
            break;
        case QAbstractSlider::SliderSingleStepSub:
            scroll_rows(-1);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            scroll_rows(visible_rows());
            break;
        case QAbstractSlider::SliderPageStepSub:
            scroll_rows(-visible_rows());
            break;
        default:
            // The value times 96 can fall inside a row, so it is brought back to that row's start.
            top_ = buffer_.row_start(
                std::min(buffer_.size(), static_cast<Pos>(std::max(0, value)) * kViewColumns));
            keep_top_in_range();
            break;
    }
}

void TextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The font decides row_height_, and with it how many rows keep_top_in_range counts.
    fit_font();
    keep_top_in_range();
}

// Paints the rows from top_ down, one more than fit whole, so that a partly visible last row is
// not left blank.
void TextView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    painter.setFont(font());
    const Pos from = selection_start();
    const Pos to = selection_end();
    const Pos cursor_row = buffer_.row_start(caret_.cursor);
    QFont code_font = font();
    code_font.setPixelSize(std::max(5, row_height_ * 2 / 5));
    code_font.setStretch(QFont::Condensed);
    const qreal offset_right = text_left() - cell_width_;
    // Counted once here and then carried on from row to row, which saves a new count for each row.
    std::size_t bits = buffer_.bits_before(top_);
    std::optional<Pos> row = top_;
    for (int i = 0; row && i <= visible_rows(); ++i) {
        const Pos start = *row;
        const Pos end = buffer_.row_end(start);
        const int top = kTopMargin + i * row_height_;
        const std::string shown = buffer_.text(start, end);
        const std::vector<qreal> xs = row_layout(start, end, bits);

        // The offset of the row's first bit, in bytes and bits beyond.
        QString offset = QString::number(bits / 8);
        // 20 bits before the row give "2+4"; 16 give "2".
        if (bits % 8) offset += QStringLiteral("+%1").arg(bits % 8);
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(QRectF(offset_right - kOffsetColumns * cell_width_, top,
                                kOffsetColumns * cell_width_, row_height_),
                         Qt::AlignRight | Qt::AlignVCenter, offset);

        // Draws the row in whatever pen is set, since it is used twice: for the plain text and,
        // clipped, for the selected part.
        const auto draw_row = [&] {
            for (std::size_t c = 0; c < shown.size(); ++c) {
                const auto b = static_cast<unsigned char>(shown[c]);
                if (!shown_as_code(b)) {
                    // Characters up to the next gap or code go as one string.
                    std::size_t e = c + 1;
                    // Neighbours are one cell apart, or a cell and a gap; half a gap as the limit
                    // leaves room for rounding.
                    while (e < shown.size() && xs[e] - xs[e - 1] < cell_width_ + gap_ / 2 &&
                           !shown_as_code(static_cast<unsigned char>(shown[e]))) {
                        ++e;
                    }
                    painter.drawText(
                        QPointF(xs[c], top + ascent_),
                        QString::fromLatin1(shown.data() + c, static_cast<qsizetype>(e - c)));
                    c = e - 1;
                    continue;
                }
                const QRectF cell(xs[c] + 0.5, top + 1.5, cell_width_ - 1, row_height_ - 3);
                painter.save();
                painter.setFont(code_font);
                painter.drawRect(cell);
                painter.drawText(cell, Qt::AlignCenter,
                                 QStringLiteral("%1").arg(b, 2, 16, QChar(u'0')).toUpper());
                painter.restore();
            }
        };
        painter.setPen(palette().color(QPalette::Text));
        draw_row();
        const Pos selected_from = std::max(from, start);
        const Pos selected_to = std::min(to, end);
        // A selected line end shows as half a cell.
        const qreal line_end = to > end && end < buffer_.size() && from <= end ? 0.5 : 0;
        // Also guards the lookups below: for a row outside the selection the differences would
        // point outside xs.
        if (from < to && (selected_from < selected_to || line_end > 0)) {
            const qreal left = xs[selected_from - start];
            const QRectF band(left, top, xs[selected_to - start] - left + line_end * cell_width_,
                              row_height_);
            painter.save();
            painter.setClipRect(band);
            painter.fillRect(band, palette().color(QPalette::Highlight));
            painter.setPen(palette().color(QPalette::HighlightedText));
            draw_row();
            painter.restore();
        }
        if (start == cursor_row && hasFocus()) {
            const qreal x = xs[caret_.cursor - start];
            painter.fillRect(QRectF(x, top, 2, row_height_), read_only_
                                                                 ? palette().color(QPalette::Mid)
                                                                 : palette().color(QPalette::Text));
        }
        row = buffer_.next_row(start);
        // The line end holds no bits, so counting the shown characters is enough.
        bits += static_cast<std::size_t>(
            std::count_if(shown.begin(), shown.end(), [](char c) { return c == '0' || c == '1'; }));
    }
}

}  // namespace korvane

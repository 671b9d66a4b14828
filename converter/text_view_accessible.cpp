/*
 * Answers assistive technology's questions about a TextView through Qt's accessibility interfaces.
 * Qt asks the factory for an adapter, and the adapter keeps no text, caret or selection of its
 * own: it reads them from the view at each call. The queries by unit meet in unit_at, which turns
 * an offset and a boundary kind into a half-open range that text() then reads. Qt's offsets are
 * signed and the view's are not, so negative ones are raised to 0 before the cast.
 */
#include "converter/text_view_accessible.h"

#include <QAccessible>
#include <algorithm>

#include "converter/text_view.h"

namespace korvane {

namespace {

// Qt tries an object's class name and then those of its base classes, so nullptr lets the search
// go on. The name must include the namespace, as the meta-object reports it.
QAccessibleInterface* make_interface(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("korvane::TextView")) {
        if (auto* view = qobject_cast<TextView*>(object)) return new TextViewAccessible(view);
    }
    return nullptr;
}

}  // namespace

TextViewAccessible::TextViewAccessible(TextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

void TextViewAccessible::install() {
    // The static's initialiser runs once, so repeated calls still register a single factory.
    static const bool installed = [] {
        QAccessible::installFactory(make_interface);
        return true;
    }();
    (void)installed;
}

TextView* TextViewAccessible::view() const {
    // The cast holds because the constructor accepts nothing but a TextView.
    return static_cast<TextView*>(widget());
}

void* TextViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast comes before the conversion to void*: with two base classes the text interface may
    // lie at another address than this, and Qt casts the pointer straight back to that interface.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextViewAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = view()->editable();
    s.readOnly = !view()->editable();
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString TextViewAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        // The text near the caret: a whole text of millions of characters is no value.
        int start = 0;
        int end = 0;
        unit_at(cursorPosition(), QAccessible::LineBoundary, &start, &end);
        return text(start, end);
    }
    return QAccessibleWidget::text(t);
}

void TextViewAccessible::selection(int selection_index, int* start_offset, int* end_offset) const {
    *start_offset = *end_offset = 0;
    // The view has at most one selection, index 0; any other index reports the empty range 0 to 0.
    if (selection_index != 0 || !view()->has_selection()) return;
    *start_offset = static_cast<int>(view()->selection_start());
    *end_offset = static_cast<int>(view()->selection_end());
}

int TextViewAccessible::selectionCount() const {
    return view()->has_selection() ? 1 : 0;
}

void TextViewAccessible::addSelection(int start_offset, int end_offset) {
    setSelection(0, start_offset, end_offset);
}

void TextViewAccessible::removeSelection(int selection_index) {
    // Passing the caret for both positions collapses the selection without moving the caret.
    if (selection_index == 0) view()->set_caret(view()->cursor(), view()->cursor());
}

void TextViewAccessible::setSelection(int selection_index, int start_offset, int end_offset) {
    if (selection_index != 0) return;
    // The end goes first, as the caret: selecting 10 to 20 calls set_caret(20, 10).
    view()->set_caret(static_cast<std::size_t>(std::max(0, end_offset)),
                      static_cast<std::size_t>(std::max(0, start_offset)));
}

int TextViewAccessible::cursorPosition() const {
    return static_cast<int>(view()->cursor());
}

void TextViewAccessible::setCursorPosition(int position) {
    const auto p = static_cast<std::size_t>(std::max(0, position));
    view()->set_caret(p, p);
}

QString TextViewAccessible::text(int start_offset, int end_offset) const {
    const TextBuffer& buffer = view()->buffer();
    // Capping from at the size keeps the clamp below valid, since its lower bound may not exceed
    // its upper one. In a buffer of 100, the range 90 to 500 becomes 90 to 100, and 50 to 20
    // becomes the empty 50 to 50.
    const auto from = std::min(buffer.size(), static_cast<std::size_t>(std::max(0, start_offset)));
    const auto to =
        std::clamp(static_cast<std::size_t>(std::max(0, end_offset)), from, buffer.size());
    const std::string bytes = buffer.text(from, to);
    // Latin-1 makes one QChar of each byte, so positions in the string match offsets in the
    // buffer.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void TextViewAccessible::unit_at(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                 int* end) const {
    const TextBuffer& buffer = view()->buffer();
    const std::size_t p = std::min(buffer.size(), static_cast<std::size_t>(std::max(0, offset)));
    std::size_t from = p;
    std::size_t to = p;
    switch (boundary) {
        case QAccessible::CharBoundary:
            to = buffer.next_char(p);
            break;
        case QAccessible::WordBoundary:
            from = buffer.skip(p, false, false);
            to = buffer.skip(p, true, false);
            break;
        case QAccessible::NoBoundary:
            from = 0;
            to = buffer.size();
            break;
        default:
            // Lines, sentences and paragraphs: the display row.
            from = buffer.row_start(p);
            // The last row has no next one and ends with the buffer.
            to = buffer.next_row(from).value_or(buffer.size());
            break;
    }
    *start = static_cast<int>(from);
    *end = static_cast<int>(to);
}

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                         int* start_offset, int* end_offset) const {
    unit_at(offset, boundary, start_offset, end_offset);
    // The range is read back through the output pointers, so both must be valid.
    return text(*start_offset, *end_offset);
}

QString TextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                             int* start_offset, int* end_offset) const {
    int start = 0;
    int end = 0;
    // Finds the unit around offset, then asks for the one holding the position just before its
    // start. With a row of 200 to 300 and offset 250, the second query is at 199. NoBoundary
    // starts at 0 and so has nothing before it.
    unit_at(offset, boundary, &start, &end);
    if (start == 0) {
        *start_offset = *end_offset = 0;
        return {};
    }
    const int before = boundary == QAccessible::CharBoundary
                           ? static_cast<int>(view()->buffer().previous_char(start))
                           : start - 1;
    return textAtOffset(before, boundary, start_offset, end_offset);
}

QString TextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                            int* start_offset, int* end_offset) const {
    int start = 0;
    int end = 0;
    // The end is exclusive, so it is also the first offset of the next unit: from a row of 200 to
    // 300 the second query is at 300.
    unit_at(offset, boundary, &start, &end);
    if (end >= characterCount()) {
        *start_offset = *end_offset = characterCount();
        return {};
    }
    return textAtOffset(end, boundary, start_offset, end_offset);
}

int TextViewAccessible::characterCount() const {
    return static_cast<int>(view()->buffer().size());
}

QRect TextViewAccessible::characterRect(int offset) const {
    const QRectF cell = view()->cell_rect(static_cast<std::size_t>(std::max(0, offset)));
    // Mapping would give even an empty cell a place on the screen, so it is answered with a null
    // rectangle first.
    if (cell.isEmpty()) return {};
    return QRect(view()->viewport()->mapToGlobal(cell.topLeft().toPoint()), cell.size().toSize());
}

int TextViewAccessible::offsetAtPoint(const QPoint& point) const {
    return static_cast<int>(view()->position_at_point(view()->viewport()->mapFromGlobal(point)));
}

void TextViewAccessible::scrollToSubstring(int start_index, int /*end_index*/) {
    const auto p = static_cast<std::size_t>(std::max(0, start_index));
    // This goes through the caret, so an existing selection collapses as in setCursorPosition.
    view()->set_caret(p, p);
}

QString TextViewAccessible::attributes(int offset, int* start_offset, int* end_offset) const {
    *start_offset = *end_offset = offset;
    return {};
}

}  // namespace korvane

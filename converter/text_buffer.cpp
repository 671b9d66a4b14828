/*
 * Keeps the text as one string of bytes and works out display rows from it on demand. Edits, undo
 * and redo all go through apply, which changes the bytes and then brings the line feed index up to
 * date, so the two agree when a row is looked up. replace records what an edit removed and
 * inserted; take_step moves such a step between the undo and redo stacks and applies it in the
 * matching direction.
 */
#include "converter/text_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace korvane {

void TextBuffer::reset(std::string bytes) {
    bytes_ = std::move(bytes);
    // Room to type into without moving the whole text to a larger block.
    bytes_.reserve(bytes_.size() + kTypingRoom);
    undo_.clear();
    redo_.clear();
    typing_open_ = false;
    last_lf_.clear();
    index_from(0);
}

// Blocks before the one holding p keep their entries, since an edit at p leaves the bytes before
// it alone. The block count rounds up: 70000 bytes need 2 blocks.
void TextBuffer::index_from(Pos p) {
    const std::size_t first = p / kIndexBlock;
    const std::size_t blocks = (bytes_.size() + kIndexBlock - 1) / kIndexBlock;
    last_lf_.resize(blocks);
    for (std::size_t b = first; b < blocks; ++b) {
        const std::size_t start = b * kIndexBlock;
        const std::size_t length = std::min(kIndexBlock, bytes_.size() - start);
        const void* lf = memrchr(bytes_.data() + start, '\n', length);
        last_lf_[b] =
            lf ? static_cast<std::int32_t>(static_cast<const char*>(lf) - (bytes_.data() + start))
               : -1;
    }
}

void TextBuffer::apply(Pos at, std::size_t remove, std::string_view insert) {
    bytes_.replace(at, remove, insert);
    index_from(at);
}

void TextBuffer::replace(Pos from, Pos to, std::string_view text, Caret before, bool typing) {
    // An edit that changes nothing returns before redo_ is cleared, so it costs the user no redo
    // steps.
    if (from == to && text.empty()) return;
    redo_.clear();
    Step* last = undo_.empty() ? nullptr : &undo_.back();
    // Typing joins the last step only when it continues right where that step's text ends: after
    // "0" typed at 5, a character at 6 joins and one at 9 does not. The joined step keeps its
    // first caret.
    if (typing && typing_open_ && last && from == to && last->removed.empty() &&
        last->at + last->inserted.size() == from) {
        last->inserted.append(text);
    } else {
        // The removed bytes are copied here, before apply overwrites them.
        undo_.push_back({from, bytes_.substr(from, to - from), std::string(text), before});
    }
    typing_open_ = typing;
    apply(from, to - from, text);
}

std::optional<TextBuffer::Caret> TextBuffer::undo() {
    return take_step(true);
}

std::optional<TextBuffer::Caret> TextBuffer::redo() {
    return take_step(false);
}

std::optional<TextBuffer::Caret> TextBuffer::take_step(bool undoing) {
    typing_open_ = false;
    std::vector<Step>& from = undoing ? undo_ : redo_;
    std::vector<Step>& to = undoing ? redo_ : undo_;
    if (from.empty()) return std::nullopt;
    Step step = std::move(from.back());
    from.pop_back();
    // Both names refer into step, so they are used up before step is moved to the other stack.
    const std::string& gone = undoing ? step.inserted : step.removed;
    const std::string& back = undoing ? step.removed : step.inserted;
    apply(step.at, gone.size(), back);
    const Pos end = step.at + back.size();
    const Caret caret = undoing ? step.before : Caret{end, end};
    to.push_back(std::move(step));
    return caret;
}

std::string_view TextBuffer::line_end() const {
    const void* lf = std::memchr(bytes_.data(), '\n', bytes_.size());
    if (lf && lf != bytes_.data() && static_cast<const char*>(lf)[-1] == '\r') return "\r\n";
    return "\n";
}

TextBuffer::Pos TextBuffer::next_char(Pos p) const {
    if (p >= bytes_.size()) return bytes_.size();
    if (bytes_[p] == '\r' && p + 1 < bytes_.size() && bytes_[p + 1] == '\n') return p + 2;
    return p + 1;
}

TextBuffer::Pos TextBuffer::previous_char(Pos p) const {
    if (p == 0) return 0;
    if (p >= 2 && bytes_[p - 1] == '\n' && bytes_[p - 2] == '\r') return p - 2;
    return p - 1;
}

TextBuffer::Pos TextBuffer::line_start(Pos p) const {
    // Searches the part of p's own block before p, then takes the nearest earlier block whose
    // entry is not -1. An LF at p itself does not count.
    std::size_t block = p / kIndexBlock;
    const std::size_t start = block * kIndexBlock;
    if (const void* lf = memrchr(bytes_.data() + start, '\n', p - start)) {
        return static_cast<Pos>(static_cast<const char*>(lf) - bytes_.data()) + 1;
    }
    while (block-- > 0) {
        if (last_lf_[block] >= 0) return block * kIndexBlock + last_lf_[block] + 1;
    }
    return 0;
}

TextBuffer::Pos TextBuffer::row_start(Pos p) const {
    const Pos line = line_start(p);
    // With a line of exactly 96 bytes from 0, position 96 computes as row 96 and is put back to
    // row 0; with 97 bytes it stays on row 96.
    const Pos row = line + (p - line) / kViewColumns * kViewColumns;
    // A row starts at a multiple of the width only where the line still has characters.
    const bool line_ends_here = p == bytes_.size() || bytes_[p] == '\n';
    return row == p && row > line && line_ends_here ? row - kViewColumns : row;
}

std::optional<TextBuffer::Pos> TextBuffer::row_lf(Pos row) const {
    // One byte more than a row, because the LF after 96 characters still belongs to that row.
    const std::size_t span = std::min(kViewColumns + 1, bytes_.size() - row);
    const void* lf = std::memchr(bytes_.data() + row, '\n', span);
    if (!lf) return std::nullopt;
    return static_cast<Pos>(static_cast<const char*>(lf) - bytes_.data());
}

TextBuffer::Pos TextBuffer::row_end(Pos row) const {
    const std::optional<Pos> lf = row_lf(row);
    if (!lf) return std::min(row + kViewColumns, bytes_.size());
    return *lf > row && bytes_[*lf - 1] == '\r' ? *lf - 1 : *lf;
}

std::optional<TextBuffer::Pos> TextBuffer::next_row(Pos row) const {
    // An LF as the last byte gives a row at size(), the empty row after it.
    if (const std::optional<Pos> lf = row_lf(row)) return *lf + 1;
    if (row + kViewColumns < bytes_.size()) return row + kViewColumns;
    return std::nullopt;
}

std::optional<TextBuffer::Pos> TextBuffer::previous_row(Pos row) const {
    if (row == 0) return std::nullopt;
    if (bytes_[row - 1] == '\n') return row_start(row - 1);
    // Without an LF before it, row continues a wrapped line, so the row above is exactly one width
    // back. This holds only when row is a row start.
    return row - kViewColumns;
}

}  // namespace korvane

/*
 * Keeps a text as a list of byte pieces and finds positions, bits and display rows in it. Beside
 * the pieces run the facts on a piece, the start offsets and the running bit counts; index_pieces
 * rebuilds the last two after a change. Edits, undo and redo pass through splice, which cuts at
 * both ends of a range, exchanges the pieces between and joins small neighbours. A history step
 * swaps its bytes with the text, so undo and redo are the same operation. Numbered states tell
 * whether the text is the saved one.
 */
#include "converter/text_buffer.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <iterator>
#include <utility>

namespace korvane {

namespace {

std::size_t total_size(const Pieces& pieces) {
    std::size_t n = 0;
    for (const std::string& p : pieces) n += p.size();
    return n;
}

// Counts the "0" and "1" characters, eight at a time.
std::size_t bits_in(std::string_view text) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    std::size_t bits = 0;
    while (text.size() >= 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data(), 8);
        // Bytes 0x30 and 0x31 become zero; the others keep a bit set.
        const std::uint64_t t = (word ^ 0x3030303030303030ull) & 0xFEFEFEFEFEFEFEFEull;
        // The high bit of each byte that is zero (exact, without carries between bytes).
        const std::uint64_t zero = ~(((t & kLow7) + kLow7) | t | kLow7);
        // A match leaves one set bit in its byte: "1" (0x31) gives 0x01, masked to 0x00, and so
        // 0x80. "2" (0x32) stays 0x02, whose sum with 0x7F sets the high bit, and the inversion
        // clears it.
        bits += static_cast<std::size_t>(std::popcount(zero));
        text.remove_prefix(8);
    }
    for (const char c : text) bits += (c == '0') | (c == '1');
    return bits;
}

}  // namespace

// Fills up the last piece before it starts new ones, so that many short appends do not leave tiny
// pieces. 70,000 bytes added to an empty list make pieces of 65,536 and 4,464 bytes.
void append_pieces(std::string_view text, Pieces& pieces) {
    if (!pieces.empty() && pieces.back().size() < kPieceSize) {
        const std::size_t n = std::min(text.size(), kPieceSize - pieces.back().size());
        pieces.back().append(text.substr(0, n));
        text.remove_prefix(n);
    }
    for (; !text.empty(); text.remove_prefix(std::min(text.size(), kPieceSize))) {
        pieces.emplace_back(text.substr(0, kPieceSize));
    }
}

TextBuffer::TextBuffer(std::size_t undo_budget) : undo_budget_(undo_budget) {}

// Touches no buffer, so a worker thread can run it. Empty pieces go first, as one would share its
// start offset with the piece after it. An info list as long as the piece list tells splice that
// this work is done.
TextBuffer::Prepared TextBuffer::prepare(Pieces pieces) {
    std::erase_if(pieces, [](const std::string& p) { return p.empty(); });
    Prepared prepared{std::move(pieces), {}};
    prepared.info.resize(prepared.pieces.size());
    std::transform(prepared.pieces.begin(), prepared.pieces.end(), prepared.info.begin(), info_of);
    return prepared;
}

void TextBuffer::reset(Pieces pieces) {
    Prepared prepared = prepare(std::move(pieces));
    pieces_ = std::move(prepared.pieces);
    info_ = std::move(prepared.info);
    index_pieces();
    undo_.clear();
    redo_.clear();
    history_bytes_ = 0;
    typing_open_ = false;
    // With the undo list empty, state() is base_state_, so making it equal to saved_state_ is what
    // turns modified() false.
    base_state_ = saved_state_ = next_state_++;
}

TextBuffer::PieceInfo TextBuffer::info_of(const std::string& piece) {
    const void* lf = memrchr(piece.data(), '\n', piece.size());
    return {lf ? static_cast<std::int32_t>(static_cast<const char*>(lf) - piece.data()) : -1,
            static_cast<std::uint32_t>(bits_in(piece))};
}

void TextBuffer::reset(std::string_view bytes) {
    Pieces pieces;
    append_pieces(bytes, pieces);
    reset(std::move(pieces));
}

// Both lists get one entry more than there are pieces, for the totals that size() and bit_count()
// read: pieces of 5 and 3 bytes give starts 0, 5 and 8. info_ must already match pieces_.
void TextBuffer::index_pieces() {
    starts_.resize(pieces_.size() + 1);
    bits_before_.resize(pieces_.size() + 1);
    Pos p = 0;
    std::size_t bits = 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        starts_[i] = p;
        bits_before_[i] = bits;
        p += pieces_[i].size();
        bits += info_[i].bits;
    }
    starts_.back() = p;
    bits_before_.back() = bits;
}

std::size_t TextBuffer::bits_before(Pos p) const {
    const std::size_t i = piece_of(p);
    if (i == pieces_.size()) return bits_before_.back();
    return bits_before_[i] + bits_in(std::string_view(pieces_[i]).substr(0, p - starts_[i]));
}

// Binary search for the last start at or before p. With starts 0, 5 and 8, p = 5 finds the 8 at
// index 2 and gives piece 1.
std::size_t TextBuffer::piece_of(Pos p) const {
    if (p >= size()) return pieces_.size();
    return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), p) -
                                    starts_.begin()) -
           1;
}

// p must be below size(): for the end, piece_of returns the count of pieces, which is no piece.
char TextBuffer::at(Pos p) const {
    const std::size_t i = piece_of(p);
    return pieces_[i][p - starts_[i]];
}

std::string TextBuffer::text(Pos from, Pos to) const {
    std::string out;
    out.reserve(to - from);
    for_each_run(from, to, [&](std::string_view run) { out.append(run); });
    return out;
}

// Makes no cut when p is the end or already starts a piece, so no empty piece arises.
std::size_t TextBuffer::split_at(Pos p) {
    const std::size_t i = piece_of(p);
    if (i == pieces_.size() || starts_[i] == p) return i;
    const std::size_t offset = p - starts_[i];
    std::string tail = pieces_[i].substr(offset);
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
    pieces_[i].resize(offset);
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(i) + 1, p);
    // A placeholder that keeps the lists equally long; splice has index_pieces work out the real
    // count. The start above must be right at once, because the second split of an edit searches
    // starts_.
    bits_before_.insert(bits_before_.begin() + static_cast<std::ptrdiff_t>(i) + 1, 0);
    info_.insert(info_.begin() + static_cast<std::ptrdiff_t>(i) + 1, info_of(pieces_[i + 1]));
    info_[i] = info_of(pieces_[i]);
    return i + 1;
}

void TextBuffer::join_around(std::size_t i) {
    const auto join = [this](std::size_t a) {
        if (a + 1 >= pieces_.size() || pieces_[a].size() + pieces_[a + 1].size() > kPieceSize) {
            return false;
        }
        // The later LF wins, moved on by the length of the first piece: lengths 10 and 5 with an
        // LF at 2 in the second give 12. The append below changes that length, so it comes after.
        if (info_[a + 1].last_lf >= 0) {
            info_[a].last_lf = static_cast<std::int32_t>(pieces_[a].size()) + info_[a + 1].last_lf;
        }
        info_[a].bits += info_[a + 1].bits;
        pieces_[a].append(pieces_[a + 1]);
        pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(a) + 1);
        info_.erase(info_.begin() + static_cast<std::ptrdiff_t>(a) + 1);
        return true;
    };
    if (i > 0 && join(i - 1)) --i;
    join(i);
}

TextBuffer::Prepared TextBuffer::splice(Pos from, Pos to, Prepared insert) {
    if (insert.info.size() != insert.pieces.size()) insert = prepare(std::move(insert.pieces));
    // Room first, so that an edit that runs out of memory changes nothing.
    const std::size_t room = pieces_.size() + insert.pieces.size() + 3;
    pieces_.reserve(room);
    info_.reserve(room);
    starts_.reserve(room + 1);
    bits_before_.reserve(room + 1);
    // Splitting at from first keeps its index valid, since the split at to adds a piece after it.
    // One piece of 10 bytes with from 3 and to 7 becomes 3, 4 and 3 bytes, and first is 1 and last
    // 2.
    const std::size_t first = split_at(from);
    const std::size_t last = split_at(to);
    const auto at = [first](auto& v) { return v.begin() + static_cast<std::ptrdiff_t>(first); };
    const auto count = static_cast<std::ptrdiff_t>(last - first);
    Prepared removed{
        Pieces(std::make_move_iterator(at(pieces_)), std::make_move_iterator(at(pieces_) + count)),
        std::vector<PieceInfo>(at(info_), at(info_) + count)};
    pieces_.erase(at(pieces_), at(pieces_) + count);
    info_.erase(at(info_), at(info_) + count);
    const std::size_t inserted = insert.pieces.size();
    pieces_.insert(at(pieces_), std::make_move_iterator(insert.pieces.begin()),
                   std::make_move_iterator(insert.pieces.end()));
    info_.insert(at(info_), insert.info.begin(), insert.info.end());
    // Small pieces at the edges of the edit join their neighbours.
    join_around(first + inserted);
    // The far edge goes first: a join there removes a piece at a higher index, whereas one here
    // would shift the far edge.
    join_around(first);
    index_pieces();
    return removed;
}

// Lets the open step grow in three cases: more typing at its end, Backspace over what it typed,
// and Backspace beyond its start. Anything else becomes a new step through the other replace.
// While a run is open the redo list is empty, since a new step clears it and take_step ends the
// run.
void TextBuffer::replace(Pos from, Pos to, std::string_view text, Caret before, bool typing) {
    if (from == to && text.empty()) return;
    Step* last = typing && typing_open_ && !undo_.empty() ? &undo_.back() : nullptr;
    const Pos typed_end = last ? last->at + last->inserted_size : 0;
    if (last && from == to && typed_end == from) {
        // More typing.
        Pieces insert;
        append_pieces(text, insert);
        splice(from, to, {std::move(insert), {}});
        last->inserted_size += text.size();
        last->state = next_state_++;
        return;
    }
    if (last && text.empty() && last->inserted_size > 0 && from >= last->at && to == typed_end) {
        // Backspace over what the run typed.
        splice(from, to, {});
        // These bytes were not there before the step, so undo needs no copy. At a count of 0,
        // further Backspace falls to the next case.
        last->inserted_size -= to - from;
        last->state = next_state_++;
        return;
    }
    if (last && text.empty() && last->inserted_size == 0 && to == last->at) {
        // More Backspace.
        Prepared removed = splice(from, to, {});
        // Backspace runs towards the start, so the newest bytes go in front: "c" and then "b"
        // deleted from "abc" are held as "b", "c".
        removed.pieces.insert(removed.pieces.end(),
                              std::make_move_iterator(last->held.pieces.begin()),
                              std::make_move_iterator(last->held.pieces.end()));
        removed.info.insert(removed.info.end(), last->held.info.begin(), last->held.info.end());
        last->held = std::move(removed);
        last->removed_size += to - from;
        last->at = from;
        history_bytes_ += to - from;
        last->state = next_state_++;
        return;
    }
    Pieces insert;
    append_pieces(text, insert);
    replace(from, to, prepare(std::move(insert)), before);
    typing_open_ = typing;
}

void TextBuffer::replace(Pos from, Pos to, Prepared text, Caret before) {
    const std::size_t inserted_size = total_size(text.pieces);
    if (from == to && inserted_size == 0) return;
    // Room for the step first: past this point nothing allocates more than a piece.
    undo_.reserve(undo_.size() + 1);
    Prepared removed = splice(from, to, std::move(text));
    // A redo step holds its inserted bytes, so those are what the history loses here.
    for (const Step& step : redo_) history_bytes_ -= step.inserted_size;
    redo_.clear();
    // A step on the undo list holds the bytes it removed; the bytes it inserted are in the
    // text. On the redo list it holds the bytes it inserted.
    history_bytes_ += to - from;
    undo_.push_back({from, std::move(removed), to - from, inserted_size, before, next_state_++});
    typing_open_ = false;
    // The oldest steps go while the history is over its budget; the last one stays.
    std::size_t drop = 0;
    while (history_bytes_ > undo_budget_ && undo_.size() - drop > 1) {
        // With a budget of 100, steps that removed 60 and 50 bytes make 110: the first goes and 50
        // remain. Its state becomes the base, being the text's state once the kept steps are
        // undone.
        history_bytes_ -= undo_[drop].removed_size;
        base_state_ = undo_[drop].state;
        ++drop;
    }
    undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(drop));
}

void TextBuffer::mark_saved() {
    saved_state_ = state();
    // Keeps later typing out of the step that led to the saved state, so that undo can come back
    // to exactly that state.
    typing_open_ = false;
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
    to.reserve(to.size() + 1);
    Step& step = from.back();
    // The step's bytes in the text change places with the bytes it holds.
    const std::size_t in_text = undoing ? step.inserted_size : step.removed_size;
    const std::size_t held = undoing ? step.removed_size : step.inserted_size;
    step.held = splice(step.at, step.at + in_text, std::move(step.held));
    // May wrap in unsigned arithmetic and still comes out right. Undoing a step that replaced 3
    // bytes by 5 adds 2, as the step now holds the 5.
    history_bytes_ += in_text - held;
    const Pos end = step.at + held;
    const Caret caret = undoing ? step.before : Caret{end, end};
    to.push_back(std::move(step));
    from.pop_back();
    return caret;
}

std::optional<TextBuffer::Pos> TextBuffer::bit_position(std::size_t n) const {
    if (n > bit_count()) return std::nullopt;
    if (n == bit_count()) return size();
    // The last piece with at most n bits before it, which passes over pieces without bits: counts
    // 0, 4, 4 and 10 with n = 4 give piece 2.
    const std::size_t i =
        static_cast<std::size_t>(std::upper_bound(bits_before_.begin(), bits_before_.end(), n) -
                                 bits_before_.begin()) -
        1;
    std::size_t left = n - bits_before_[i];
    const std::string& piece = pieces_[i];
    for (std::size_t c = 0; c < piece.size(); ++c) {
        if ((piece[c] == '0' || piece[c] == '1') && left-- == 0) return starts_[i] + c;
    }
    return std::nullopt;
}

std::optional<std::pair<TextBuffer::Pos, TextBuffer::Pos>> TextBuffer::find_bits(
    std::string_view pattern, Pos from) const {
    const std::size_t m = pattern.size();
    if (m == 0) return std::nullopt;
    // Knuth-Morris-Pratt over the bits; the positions of the last m bits give the start.
    std::vector<std::size_t> fail(m, 0);
    for (std::size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && pattern[i] != pattern[k]) k = fail[k - 1];
        if (pattern[i] == pattern[k]) ++k;
        fail[i] = k;
    }
    std::vector<Pos> recent(m);
    std::size_t seen = 0;
    std::size_t matched = 0;
    std::optional<std::pair<Pos, Pos>> found;
    Pos at = from;
    for_each_run(from, size(), [&](std::string_view run) {
        for (std::size_t c = 0; c < run.size() && !found; ++c) {
            const char bit = run[c];
            if (bit != '0' && bit != '1') continue;
            recent[seen++ % m] = at + c;
            while (matched > 0 && bit != pattern[matched]) matched = fail[matched - 1];
            if (bit == pattern[matched]) ++matched;
            // recent is a ring, and the slot to be written next holds the oldest entry, the
            // match's first bit. With m = 3 and bits at 4, 5 and 7, slot 0 gives 4, and the result
            // is 4 and 8.
            if (matched == m) found = std::pair{recent[seen % m], at + c + 1};
        }
        at += run.size();
    });
    return found;
}

TextBuffer::Pos TextBuffer::skip(Pos p, bool forward, bool blanks) const {
    const auto passes = [blanks](char c) {
        return (std::isspace(static_cast<unsigned char>(c)) != 0) == blanks;
    };
    if (forward) {
        for (std::size_t i = piece_of(p); i < pieces_.size(); ++i) {
            const std::string& piece = pieces_[i];
            auto c = piece.begin() + static_cast<std::ptrdiff_t>(p - starts_[i]);
            c = std::find_if_not(c, piece.end(), passes);
            p = starts_[i] + static_cast<Pos>(c - piece.begin());
            if (c != piece.end()) return p;
        }
        return size();
    }
    while (p > 0) {
        const std::size_t i = piece_of(p - 1);
        const std::string& piece = pieces_[i];
        // The reverse search begins at the byte before p: in a piece from 0 to 10 with p = 7, the
        // last 3 bytes are skipped and byte 6 comes first.
        const auto end = piece.rbegin() + static_cast<std::ptrdiff_t>(starts_[i + 1] - p);
        const auto c = std::find_if_not(end, piece.rend(), passes);
        p = starts_[i] + static_cast<Pos>(piece.rend() - c);
        if (c != piece.rend()) return p;
    }
    return 0;
}

std::string_view TextBuffer::line_end() const {
    const std::optional<Pos> lf = find_lf(0, size());
    if (lf && *lf > 0 && at(*lf - 1) == '\r') return "\r\n";
    return "\n";
}

TextBuffer::Pos TextBuffer::next_char(Pos p) const {
    if (p >= size()) return size();
    if (at(p) == '\r' && p + 1 < size() && at(p + 1) == '\n') return p + 2;
    return p + 1;
}

TextBuffer::Pos TextBuffer::previous_char(Pos p) const {
    if (p == 0) return 0;
    if (p >= 2 && at(p - 1) == '\n' && at(p - 2) == '\r') return p - 2;
    return p - 1;
}

std::optional<TextBuffer::Pos> TextBuffer::find_lf(Pos from, Pos limit) const {
    limit = std::min(limit, size());
    std::optional<Pos> found;
    Pos at = from;
    for_each_run(from, limit, [&](std::string_view run) {
        if (found) return;
        if (const void* lf = std::memchr(run.data(), '\n', run.size())) {
            found = at + static_cast<Pos>(static_cast<const char*>(lf) - run.data());
        }
        at += run.size();
    });
    return found;
}

TextBuffer::Pos TextBuffer::line_start(Pos p) const {
    if (p == 0) return 0;
    // The piece of the byte before p, so that the end of the text has a piece too and an LF at p
    // itself is left out.
    std::size_t i = piece_of(p - 1);
    const std::string& piece = pieces_[i];
    if (const void* lf = memrchr(piece.data(), '\n', p - starts_[i])) {
        return starts_[i] + static_cast<Pos>(static_cast<const char*>(lf) - piece.data()) + 1;
    }
    while (i-- > 0) {
        if (info_[i].last_lf >= 0) return starts_[i] + static_cast<Pos>(info_[i].last_lf) + 1;
    }
    return 0;
}

TextBuffer::Pos TextBuffer::row_start(Pos p) const {
    const Pos line = line_start(p);
    // For a line starting at 100, p = 300 is 200 bytes in, past two full rows, so its row starts
    // at 292.
    const Pos row = line + (p - line) / kViewColumns * kViewColumns;
    // A row starts at a multiple of the width only where the line still has characters.
    const bool line_ends_here =
        p == size() || at(p) == '\n' || (at(p) == '\r' && p + 1 < size() && at(p + 1) == '\n');
    // At the end of a line of 96 bytes from 0 the division gives 96, a row with nothing on it, so
    // the position goes to the row at 0.
    return row == p && row > line && line_ends_here ? row - kViewColumns : row;
}

std::optional<TextBuffer::Pos> TextBuffer::row_lf(Pos row) const {
    // A full row's line end comes after its last character: an LF, or a CR LF pair.
    const std::optional<Pos> lf = find_lf(row, row + kViewColumns + 2);
    // A full row can end with an LF at offset 96, or a CR at 96 and an LF at 97. An LF at 97 after
    // another character belongs to the next row, which starts with that character.
    if (lf && *lf == row + kViewColumns + 1 && at(*lf - 1) != '\r') return std::nullopt;
    return lf;
}

TextBuffer::Pos TextBuffer::row_end(Pos row) const {
    const std::optional<Pos> lf = row_lf(row);
    if (!lf) return std::min(row + kViewColumns, size());
    return *lf > row && at(*lf - 1) == '\r' ? *lf - 1 : *lf;
}

std::optional<TextBuffer::Pos> TextBuffer::next_row(Pos row) const {
    if (const std::optional<Pos> lf = row_lf(row)) return *lf + 1;
    // Strictly less, so a text that ends with a full row has no empty row after it; a final LF
    // does open one, by the line above.
    if (row + kViewColumns < size()) return row + kViewColumns;
    return std::nullopt;
}

std::optional<TextBuffer::Pos> TextBuffer::previous_row(Pos row) const {
    if (row == 0) return std::nullopt;
    // row must be the start of a row. After an LF, the search starts from the end of the
    // characters of the line before.
    if (at(row - 1) == '\n') return row_start(previous_char(row));
    return row - kViewColumns;
}

}  // namespace korvane

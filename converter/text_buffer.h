// The text view's contents: the bytes of the text exactly as they will be saved, with a
// bounded undo history, and the display rows they wrap into. The bytes are held in pieces
// of at most kPieceSize, so that an edit anywhere in a large text moves one piece. No Qt
// here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane {

// Characters on one display row: twelve bytes of bits.
inline constexpr std::size_t kViewColumns = 96;

// Largest piece of a text.
inline constexpr std::size_t kPieceSize = 64 * 1024;

// Bytes of removed and inserted text the undo history keeps; older steps are forgotten
// beyond it, but the last step is always kept.
inline constexpr std::size_t kUndoBudget = 512ull * 1024 * 1024;

// A text in pieces, in order.
using Pieces = std::vector<std::string>;

// Appends text to pieces, in pieces of at most kPieceSize.
void append_pieces(std::string_view text, Pieces& pieces);

class TextBuffer {
  public:
    using Pos = std::size_t;

    // A cursor and the other end of its selection.
    struct Caret {
        Pos cursor = 0;
        Pos anchor = 0;
    };

    // What the buffer knows of a piece.
    struct PieceInfo {
        // Offset of the last LF, or -1: finds line starts far back without scanning the
        // text.
        std::int32_t last_lf;
        std::uint32_t bits;  // "0" and "1" characters
    };
    // Pieces with what the buffer knows of each. Prepared away from the buffer (on a worker
    // thread), a long text goes in at once.
    struct Prepared {
        Pieces pieces;
        std::vector<PieceInfo> info;
    };
    static Prepared prepare(Pieces pieces);

    explicit TextBuffer(std::size_t undo_budget = kUndoBudget);

    std::size_t size() const { return starts_.back(); }
    char at(Pos p) const;
    // The bytes in [from, to).
    std::string text(Pos from, Pos to) const;
    std::string text() const { return text(0, size()); }
    // Calls visit with each contiguous run of the bytes in [from, to), in order.
    template <typename Visit>
    void for_each_run(Pos from, Pos to, Visit visit) const {
        for (std::size_t i = piece_of(from); from < to; ++i) {
            const std::size_t offset = from - starts_[i];
            const std::size_t n = std::min(pieces_[i].size() - offset, to - from);
            visit(std::string_view(pieces_[i]).substr(offset, n));
            from += n;
        }
    }

    // Replaces the whole text; nothing to undo afterwards, and nothing modified.
    void reset(Pieces pieces);
    void reset(std::string_view bytes);

    // Replaces the bytes in [from, to) by text and records it for undo. before is the
    // caret to restore on undo; typing joins a run of typed characters and of Backspace
    // (text empty, to at the cursor) into one step.
    // Throws std::bad_alloc with the text as it was.
    void replace(Pos from, Pos to, std::string_view text, Caret before, bool typing = false);
    void replace(Pos from, Pos to, Prepared text, Caret before);

    // Undoes or redoes one step; returns the caret to show, or nothing when there is no
    // step.
    std::optional<Caret> undo();
    std::optional<Caret> redo();
    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }

    // Ends a run of typing, so that the next character starts a step of its own.
    void end_typing() { typing_open_ = false; }

    // Whether the text differs from the one last marked saved (or reset).
    bool modified() const { return state() != saved_state_; }
    void mark_saved();

    // "0" and "1" characters in the text, and before p.
    std::size_t bit_count() const { return bits_before_.back(); }
    std::size_t bits_before(Pos p) const;
    // Where the bit numbered n (from 0) is; the end of the text for n = bit_count().
    std::optional<Pos> bit_position(std::size_t n) const;
    // The first run of bits from from on that equals pattern ("0"/"1" characters; other
    // characters between the bits are passed over): its first bit and the end of its last.
    std::optional<std::pair<Pos, Pos>> find_bits(std::string_view pattern, Pos from) const;

    // Bytes of text the undo history holds.
    std::size_t history_bytes() const { return history_bytes_; }

    // The line end the user's Enter key writes: the text's first one, CR LF or LF.
    std::string_view line_end() const;

    // Moves p forward (or back) over the characters that are blanks (or that are not).
    Pos skip(Pos p, bool forward, bool blanks) const;

    // Positions one character on; a CR LF pair counts as one character.
    Pos next_char(Pos p) const;
    Pos previous_char(Pos p) const;

    // Display rows. A line (up to an LF) is shown in rows of kViewColumns bytes; its line
    // end (LF or CR LF) ends its last row. A position at the end of a full last row belongs
    // to that row.
    Pos row_start(Pos p) const;
    // The end of the characters shown on the row starting at row: before its CR LF or
    // LF.
    Pos row_end(Pos row) const;
    std::optional<Pos> next_row(Pos row) const;
    std::optional<Pos> previous_row(Pos row) const;

  private:
    // A step on the undo list holds the bytes it removed (the bytes it inserted are in the
    // text); on the redo list, the bytes it inserted.
    struct Step {
        Pos at;
        Prepared held;
        std::size_t removed_size;
        std::size_t inserted_size;
        Caret before;
        std::uint64_t state;  // the text's state after the step
    };

    // Index of the piece holding p; the count of pieces for the end.
    std::size_t piece_of(Pos p) const;
    // Splits the piece holding p so that a piece starts at p; returns its index.
    std::size_t split_at(Pos p);
    // Replaces [from, to) by insert; returns the bytes removed.
    Prepared splice(Pos from, Pos to, Prepared insert);
    // Joins the pieces around index i while two together fit in a piece.
    void join_around(std::size_t i);
    void index_pieces();
    // Position after the last LF before p, or 0.
    Pos line_start(Pos p) const;
    // The first LF in [from, limit), if any.
    std::optional<Pos> find_lf(Pos from, Pos limit) const;
    // Where a line end ends the row starting at row, if it does: the position of its LF.
    std::optional<Pos> row_lf(Pos row) const;
    // Takes back the last step (undoing) or the last step taken back.
    std::optional<Caret> take_step(bool undoing);
    std::uint64_t state() const { return undo_.empty() ? base_state_ : undo_.back().state; }

    std::size_t undo_budget_;
    Pieces pieces_;
    // Start of each piece, and the size of the text at the end.
    std::vector<Pos> starts_{0};
    static PieceInfo info_of(const std::string& piece);
    std::vector<PieceInfo> info_;
    // "0" and "1" characters before each piece, and in the whole text at the end.
    std::vector<std::size_t> bits_before_{0};
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    std::size_t history_bytes_ = 0;
    bool typing_open_ = false;
    std::uint64_t next_state_ = 1;
    std::uint64_t base_state_ = 0;  // the state with every kept step undone
    std::uint64_t saved_state_ = 0;
};

}  // namespace korvane

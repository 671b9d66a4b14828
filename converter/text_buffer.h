// The text view's contents: the bytes of the text exactly as they will be saved, with
// undo, and the display rows they wrap into. No Qt here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// Characters on one display row: twelve bytes of bits.
inline constexpr std::size_t kViewColumns = 96;

// Bytes of spare room the text keeps for typing, so that the first keys do not move a
// large text to a larger block. A string made with this room is taken as it is.
inline constexpr std::size_t kTypingRoom = 1 << 20;

class TextBuffer {
  public:
    using Pos = std::size_t;

    // A cursor and the other end of its selection.
    struct Caret {
        Pos cursor = 0;
        Pos anchor = 0;
    };

    const std::string& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

    // Replaces the whole text; nothing to undo afterwards.
    void reset(std::string bytes);

    // Replaces the bytes in [from, to) by text and records it for undo. before is the
    // caret to restore on undo; typing joins a run of typed characters into one step.
    void replace(Pos from, Pos to, std::string_view text, Caret before, bool typing = false);

    // Undoes or redoes one step; returns the caret to show, or nothing when there is no
    // step.
    std::optional<Caret> undo();
    std::optional<Caret> redo();

    // Ends a run of typing, so that the next character starts a step of its own.
    void end_typing() { typing_open_ = false; }

    // The line end the user's Enter key writes: the text's first one, CR LF or LF.
    std::string_view line_end() const;

    // Positions one character on; a CR LF pair counts as one character.
    Pos next_char(Pos p) const;
    Pos previous_char(Pos p) const;

    // Display rows. A line (up to an LF) is shown in rows of kViewColumns bytes; the LF
    // ends its row. A position at the end of a full last row belongs to that row.
    Pos row_start(Pos p) const;
    // The end of the characters shown on the row starting at row: before its CR LF or
    // LF.
    Pos row_end(Pos row) const;
    std::optional<Pos> next_row(Pos row) const;
    std::optional<Pos> previous_row(Pos row) const;

  private:
    struct Step {
        Pos at;
        std::string removed;
        std::string inserted;
        Caret before;
    };

    // Position after the last LF before p, or 0.
    Pos line_start(Pos p) const;
    // Where an LF ends the row starting at row, if it does.
    std::optional<Pos> row_lf(Pos row) const;
    void apply(Pos at, std::size_t remove, std::string_view insert);
    // Takes back the last step (undoing) or the last step taken back.
    std::optional<Caret> take_step(bool undoing);
    void index_from(Pos p);

    std::string bytes_;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    bool typing_open_ = false;
    // Offset of the last LF in each block of kIndexBlock bytes, or -1: finds line starts
    // far back without scanning the text.
    static constexpr std::size_t kIndexBlock = 64 * 1024;
    std::vector<std::int32_t> last_lf_;
};

}  // namespace korvane

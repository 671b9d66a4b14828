// The one-line entry fields: three text editors (file names, fast-track file
// names, cipher names) and two number editors. Each redraws its field after
// every key, keeps its text terminated, and shows a help window on F1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace quarvel {

enum class TextEditor { FileName, FastTrackFileName, CipherName };

// The text editors over a caller's buffer: `filebuffer` holds the text and
// its terminator; a character that would make the text longer than `letters`
// or than the buffer can hold is refused with a tone. The result is 1 when the
// fast-track editor ended with Space, else 0.
int8_t edit_text(TextEditor editor, int16_t x1, int16_t y1, int16_t letters,
                 std::span<char> filebuffer);

// The bar of a field, solid cyan in colour; in the monochrome variant in the
// caller's fill style, with its sides and foot in the current colour so that
// it shows (the top would touch the digits of a number field).
void field_bar(int left, int top, int right, int bottom);

// Entry-field help window `code` until Esc; the screen under it comes back on
// every path.
void show_entry_help(int8_t code);

// Shows `window` (a help or error window opened and closed around a key wait)
// over the data-file page's bottom lines, painting them over first and
// drawing them again after.
void over_file_page_notices(const std::function<void()>& window);

// A file name typed at (x1, y1) in a field `letters` characters wide; a first
// key of Enter keeps the text as it is.
template <std::size_t N>
void getfilename(int16_t x1, int16_t y1, int16_t letters, char (&filebuffer)[N]) {
    quarvel::edit_text(quarvel::TextEditor::FileName, x1, y1, letters, filebuffer);
}

// As getfilename; 1 when Space ended the entry. Esc sets returntomenu.
template <std::size_t N>
int8_t getfilenamefasttrack(int16_t x1, int16_t y1, int16_t letters, char (&filebuffer)[N]) {
    return quarvel::edit_text(quarvel::TextEditor::FastTrackFileName, x1, y1, letters, filebuffer);
}

// A cipher name: codes 33-127; Esc sets returntomenu.
template <std::size_t N>
void getciphername(int16_t x1, int16_t y1, int16_t letters, char (&filebuffer)[N]) {
    quarvel::edit_text(quarvel::TextEditor::CipherName, x1, y1, letters, filebuffer);
}

// Up to 11 digits into numberbuffer, F1 showing help window `current`. With
// `fflag` 0 the field starts empty and Esc and the arrows are ignored; with
// `fflag` 1 it starts from the digits there and Esc (returntomenu), Up, Down,
// Left, Right and F10 (their flags) end the entry.
void getnumber(int16_t x1, int16_t y1, int16_t current, int8_t fflag);
// getnumber's field at (x1, y1) drawn anew holding `text`.
void show_number_field(int16_t x1, int16_t y1, const char* text);

// Digits into numberbuffer from those there; the entry ends with Enter, Alt-X
// or the digit that makes the text longer than `digits` (kept). With
// `clearmessage` 1 the message area is cleared after each key.
void getnum(int16_t x1, int16_t y1, int16_t digits, int16_t current, int8_t clearmessage);

}  // namespace quarvel

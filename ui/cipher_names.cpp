/*
 * Turns a cipher-name list into a vector whose positions are the ciphers' indexes, reading each
 * line in pieces of bounded size and taking the word from the first piece alone.
 */
#include "ui/cipher_names.h"

#include <algorithm>
#include <cctype>

#include "ui/text_lines.h"

namespace quarvel {

namespace {
// The read limit of a line, line end and terminator included.
constexpr std::size_t kCipherLineLimit = 80;
}  // namespace

std::vector<std::string> read_cipher_names(std::FILE* file) {
    std::vector<std::string> names;
    char piece[kCipherLineLimit];
    bool line_start = true;
    std::string word;
    std::size_t length = 0;
    while (names.size() < kMostCipherNames &&
           (length = read_text_line(file, piece, sizeof piece)) > 0) {
        if (line_start) {
            const char* p = piece;
            while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
            const char* end = p;
            while (*end && !std::isspace(static_cast<unsigned char>(*end))) ++end;
            word.assign(p, std::min<std::size_t>(end - p, LENGTH_CIPHERNAME - 1));
        }
        line_start = piece[length - 1] == '\n';
        // A blank line still adds an empty name, so the names after it keep their indexes.
        if (line_start) names.push_back(word);
    }
    if (!line_start && names.size() < kMostCipherNames) names.push_back(word);
    return names;
}

}  // namespace quarvel

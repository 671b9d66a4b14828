// The list of the ciphers results are saved under, cphnames.rst: one line
// "name index" per cipher, in the order the ciphers were first saved.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace quarvel {

constexpr const char* kCipherNamesFile = "cphnames.rst";
// The item offered after the listed ciphers, for a cipher not yet listed.
constexpr const char* kNewCipher = "new cipher";
// The most names the list holds: a cipher's index is 16 bits.
constexpr std::size_t kMostCipherNames = 32767;
// Slot capacity of a cipher name, terminator included.
constexpr int LENGTH_CIPHERNAME = 26;

// The names of a cipher-name list, one per line in the order of the lines (a
// cipher's index is its line's): the first blank-delimited word of each line,
// at most LENGTH_CIPHERNAME - 1 characters, and at most kMostCipherNames of
// them, a last line without a line end included; a line longer than the read
// limit counts once.
std::vector<std::string> read_cipher_names(std::FILE* file);

}  // namespace quarvel

// Host file names for the PC-style names users type: `\` separators, drive
// prefixes, names matched without regard to case, and PC wildcard lists.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// The host path for a PC-style name: `\` becomes `/`, a drive prefix `X:` is
// dropped, and each part of the path names an existing entry, matched without
// regard to case when there is no exact match. Parts that match nothing are
// kept as typed, so a new file is created under the name given.
std::string resolve_name(std::string_view pc_name);

// std::fopen on the resolved name; nullptr when it cannot be opened or when
// the name resolves to a directory.
std::FILE* open_file(std::string_view pc_name, const char* mode);

// Which files open_kept_file opens: regular files only, or also character
// devices (/dev/null, a terminal), which never block a write.
enum class KeptFile : uint8_t { Regular, RegularOrDevice };

// Opens a file the program keeps records in (an archive file, a report file,
// a key script) with the fopen `mode` "r", "a" or "a+", without blocking:
// anything but a regular file (or a character device when `kind` allows it)
// is refused before a byte is read or written, so a FIFO or a link to
// /dev/zero never stalls the program. nullptr with errno set (EINVAL for a
// file of the wrong kind).
std::FILE* open_kept_file(std::string_view pc_name, const char* mode,
                          KeptFile kind = KeptFile::Regular);
// The same for a host path used exactly as given.
std::FILE* open_kept_path(const std::string& path, const char* mode, KeptFile kind);

// True when the two names are one file (the same device and inode).
bool same_file(std::string_view pc_a, std::string_view pc_b);

// True when `name` matches the PC wildcard `pattern` (`*`, `?`, without
// regard to case; `*.*` matches names without a dot too).
bool wildcard_match(std::string_view pattern, std::string_view name);

// The ordinary files (no directories, no dot-files) that match the wildcard
// `pattern`, whose directory part is resolved as above, in name order, as
// bare names. Names longer than `max_name_length` are left out.
std::vector<std::string> list_files(std::string_view pattern, std::size_t max_name_length);

// Length in bytes of an open stream, or -1 if the host cannot tell.
int64_t file_length(std::FILE* stream);

// The path of a program data file (message, help or reference file): the
// current directory first, then the program's data folder: the installed
// share folder beside the program (bin/../share/quarvel) when there is one,
// else the build's data folder. Empty when neither holds it.
std::string find_data_file(std::string_view name);

// Makes find_data_file look in the current directory alone (tests of missing
// files); false goes back to both places.
void find_data_files_here_only(bool only);

}  // namespace quarvel

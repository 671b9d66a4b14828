/*
 * Turns PC-style names into host paths and opens, compares and lists files through them. host_form
 * changes the separators and drops the drive, then resolve_name follows the path part by part
 * through the real directories, and the functions that take a PC name build on that result.
 * Wildcards are matched by recursion, base and extension apart. Between calls only the here-only
 * flag and the data folder, worked out once, are kept.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/file_descriptor.h"

namespace quarvel {

namespace {

bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool is_regular(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> directory_entries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    // A directory that cannot be opened counts as empty, so callers find no match instead of an
    // error.
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    }
    ::closedir(d);
    // readdir gives no fixed order. Sorting makes list_files repeatable and settles ties in
    // resolve_name: with both README and Readme present, readme finds README, as capitals sort
    // first.
    std::sort(names.begin(), names.end());
    return names;
}

std::string join(const std::string& dir, std::string_view part) {
    if (dir.empty()) return std::string(part);
    if (dir.back() == '/') return dir + std::string(part);
    return dir + "/" + std::string(part);
}

// `\` to `/`, without a drive prefix.
std::string host_form(std::string_view pc_name) {
    if (pc_name.size() >= 2 && std::isalpha(static_cast<unsigned char>(pc_name[0])) &&
        pc_name[1] == ':')
        pc_name.remove_prefix(2);
    std::string s(pc_name);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// One part of a PC wildcard against one part of a name; `?` also matches
// nothing at the end of the part, as on the PC.
bool match_part(std::string_view p, std::string_view s) {
    if (p.empty()) return s.empty();
    if (p[0] == '*') {
        // Tries each length the star could cover, from nothing to the whole rest. For *b against
        // ab, k = 0 fails and k = 1 matches.
        for (std::size_t k = 0; k <= s.size(); ++k)
            if (match_part(p.substr(1), s.substr(k))) return true;
        return false;
    }
    if (p[0] == '?') {
        if (s.empty()) return match_part(p.substr(1), s);
        return match_part(p.substr(1), s.substr(1));
    }
    if (s.empty()) return false;
    if (std::tolower(static_cast<unsigned char>(p[0])) !=
        std::tolower(static_cast<unsigned char>(s[0])))
        return false;
    return match_part(p.substr(1), s.substr(1));
}

std::pair<std::string_view, std::string_view> split_extension(std::string_view s) {
    // The last dot counts, so a.b.txt splits into a.b and txt. A name without a dot has an empty
    // extension, which * matches.
    auto dot = s.rfind('.');
    if (dot == std::string_view::npos) return {s, {}};
    return {s.substr(0, dot), s.substr(dot + 1)};
}

}  // namespace

std::string resolve_name(std::string_view pc_name) {
    std::string name = host_form(pc_name);
    std::string resolved;
    std::size_t pos = 0;
    if (!name.empty() && name[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= name.size()) {
        std::size_t slash = name.find('/', pos);
        if (slash == std::string::npos) slash = name.size();
        std::string_view part(name.data() + pos, slash - pos);
        pos = slash + 1;
        // Doubled and trailing slashes give empty parts, which are skipped.
        if (part.empty()) continue;
        std::string exact = join(resolved, part);
        // An exact match wins over one that differs in case. The dot names are taken as they are,
        // because directory_entries leaves them out.
        if (part == "." || part == ".." || exists(exact)) {
            resolved = exact;
            continue;
        }
        std::string match;
        for (const std::string& entry : directory_entries(resolved))
            if (iequal(entry, part)) {
                match = entry;
                break;
            }
        // Once a part is missing, the directories below it read as empty, so the remaining parts
        // also stay as typed.
        resolved = join(resolved, match.empty() ? part : std::string_view(match));
    }
    return resolved;
}

std::FILE* open_file(std::string_view pc_name, const char* mode) {
    std::string path = resolve_name(pc_name);
    if (path.empty()) return nullptr;
    struct stat st;
    // fopen can succeed on a directory in read mode and fail only at the first read, so
    // directories are refused here.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
    return std::fopen(path.c_str(), mode);
}

std::FILE* open_kept_file(std::string_view pc_name, const char* mode, KeptFile kind) {
    return open_kept_path(resolve_name(pc_name), mode, kind);
}

std::FILE* open_kept_path(const std::string& path, const char* mode, KeptFile kind) {
    const std::string_view m(mode);
    int flags = O_RDONLY;
    if (m == "a") flags = O_WRONLY | O_APPEND | O_CREAT;
    if (m == "a+") flags = O_RDWR | O_APPEND | O_CREAT;
    // Gives the empty path an errno of its own, as no system call runs to set one.
    errno = ENOENT;
    if (path.empty()) return nullptr;
    // O_NONBLOCK keeps the open from waiting for the other end of a FIFO, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    FileDescriptor fd(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
    if (!fd) return nullptr;
    struct stat st;
    // The kind is checked on the open descriptor, not on the path, so the file tested is the file
    // used even if the name changes meanwhile.
    const bool kept =
        ::fstat(fd.get(), &st) == 0 &&
        (S_ISREG(st.st_mode) || (kind == KeptFile::RegularOrDevice && S_ISCHR(st.st_mode)));
    std::FILE* file = nullptr;
    // Non-blocking mode was wanted only for the open; it is switched off so the stream reads and
    // writes in the usual way.
    if (kept && ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) == 0)
        file = ::fdopen(fd.get(), mode);
    if (!file) {
        // errno is saved first because closing the descriptor may change it.
        const int why = kept ? errno : EINVAL;
        fd.reset();
        errno = why;
        return nullptr;
    }
    fd.release();  // the stream owns it now
    return file;
}

bool same_file(std::string_view pc_a, std::string_view pc_b) {
    struct stat a, b;
    // stat follows links, so a link and its target count as one file. If either name cannot be
    // found the answer is false.
    return ::stat(resolve_name(pc_a).c_str(), &a) == 0 &&
           ::stat(resolve_name(pc_b).c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
    // Without a dot the pattern covers the whole name, so read* matches readme.txt. With one, base
    // and extension must each match.
    if (pattern.find('.') == std::string_view::npos) return match_part(pattern, name);
    auto [pbase, pext] = split_extension(pattern);
    auto [nbase, next] = split_extension(name);
    return match_part(pbase, nbase) && match_part(pext, next);
}

std::vector<std::string> list_files(std::string_view pattern, std::size_t max_name_length) {
    std::string host = host_form(pattern);
    std::string dir;
    std::string file_pattern = host;
    if (auto slash = host.rfind('/'); slash != std::string::npos) {
        dir = resolve_name(host.substr(0, slash == 0 ? 1 : slash));
        file_pattern = host.substr(slash + 1);
    }
    std::vector<std::string> found;
    for (const std::string& entry : directory_entries(dir)) {
        if (entry[0] == '.' || entry.size() > max_name_length) continue;
        if (!wildcard_match(file_pattern, entry)) continue;
        if (!is_regular(join(dir, entry))) continue;
        found.push_back(entry);
    }
    return found;
}

int64_t file_length(std::FILE* stream) {
    if (!stream) return -1;
    struct stat st;
    if (const int fd = fileno(stream); fd >= 0)
        return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
    // A stream over memory: its end, the position kept.
    const off_t at = ::ftello(stream);
    // The end is found by seeking there, then the old position is restored; a failure at any step
    // gives -1.
    if (at < 0 || ::fseeko(stream, 0, SEEK_END) != 0) return -1;
    const off_t end = ::ftello(stream);
    return ::fseeko(stream, at, SEEK_SET) == 0 ? static_cast<int64_t>(end) : -1;
}

namespace {
bool data_here_only = false;

// The installed share folder beside the running program (bin/../share/quarvel)
// when there is one, else the build's data folder.
std::string program_data_dir() {
    char program[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length > 0) {
        // readlink adds no closing zero, so the string is built from the returned length.
        std::string dir(program, static_cast<std::size_t>(length));
        dir = join(dir.substr(0, dir.rfind('/')), QUARVEL_DATA_FROM_PROGRAM);
        struct stat st;
        if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dir;
    }
    return QUARVEL_DATA_DIR;
}
}  // namespace

std::string find_data_file(std::string_view name) {
    std::string here = resolve_name(name);
    if (is_regular(here)) return here;
    if (data_here_only) return {};
    // Worked out at the first call that gets this far and reused after that.
    static const std::string data_dir = program_data_dir();
    std::string there = resolve_name(join(data_dir, host_form(name)));
    return is_regular(there) ? there : std::string();
}

void find_data_files_here_only(bool only) {
    data_here_only = only;
}

}  // namespace quarvel

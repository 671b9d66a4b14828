#include "cli/batch_text.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "bit_text/bit_conversion.h"
#include "cli/memory_file.h"

namespace quarvel {

namespace {

bool is_digit(char c) {
    return c == '0' || c == '1';
}
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string read_text_bits(const std::string& name, int fd, int64_t limit, TextBits& bits) {
    bits.fd = make_memory_file();
    if (bits.fd < 0) return name + ": " + std::strerror(errno);
    auto fail = [&](const std::string& why) {
        ::close(bits.fd);
        bits.fd = -1;
        return name + ": " + why;
    };
    korvane::BitPacker packer;
    std::vector<char> block(korvane::kBlockSize);
    std::string packed;
    int64_t line = 1, column = 0, digits = 0;
    for (;;) {
        ssize_t n = read_full(fd, -1, block.data(), block.size());
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        const std::string_view text(block.data(), static_cast<std::size_t>(n));
        for (char c : text) {
            ++column;
            if (c == '\n') {
                ++line;
                column = 0;
            } else if (!is_digit(c) && !is_space(c)) {
                char shown[16];
                std::snprintf(shown, sizeof shown, c > 0x20 && c < 0x7f ? "'%c'" : "byte 0x%02X",
                              static_cast<unsigned char>(c));
                return fail("line " + std::to_string(line) + ", column " + std::to_string(column) +
                            ": " + shown + " is not a \"0\" or \"1\" character");
            } else {
                digits += is_digit(c);
            }
        }
        packed.clear();
        packer.add(text, packed);
        if (!write_all(bits.fd, packed)) return fail(std::strerror(errno));
        bits.size += static_cast<int64_t>(packed.size());
        if (bits.size > limit) break;
    }
    // A last partial byte is left out, not padded with zeros.
    bits.left_over = digits % 8;
    return {};
}

bool looks_like_text(int fd, int64_t size) {
    std::vector<char> block(korvane::kBlockSize);
    for (int64_t at = 0; at < size;) {
        ssize_t n = read_full(fd, at, block.data(), block.size());
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i)
            if (!is_digit(block[i]) && !is_space(block[i])) return false;
        at += n;
    }
    return size > 0;
}

}  // namespace quarvel

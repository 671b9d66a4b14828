#include "cli/batch_text.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/memory_file.h"
#include "converter/bit_conversion.h"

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
    std::string text, packed;
    int64_t line = 1, column = 0, digits = 0;
    do {
        if (!read_up_to(fd, -1, korvane::kBlockSize, text)) return fail(std::strerror(errno));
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
        packer.add(std::string_view(text), packed);
        if (!write_all(bits.fd, packed)) return fail(std::strerror(errno));
        bits.size += static_cast<int64_t>(packed.size());
        if (bits.size > limit) break;
    } while (!text.empty());
    // A last partial byte is left out, not padded with zeros.
    bits.left_over = digits % 8;
    return {};
}

bool looks_like_text(int fd, int64_t size) {
    std::string block;
    for (int64_t at = 0; at < size; at += static_cast<int64_t>(block.size())) {
        if (!read_up_to(fd, at, korvane::kBlockSize, block) || block.empty()) return false;
        for (char c : block)
            if (!is_digit(c) && !is_space(c)) return false;
    }
    return size > 0;
}

}  // namespace quarvel

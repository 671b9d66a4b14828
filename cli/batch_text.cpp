/*
 * Packs bit text into a memory file block by block, and checks whether a file of known size is bit
 * text throughout. The packing reads from the current position, so it also works on a pipe, while
 * the check reads at explicit offsets.
 */
#include "cli/batch_text.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "bit_text/text_bits.h"
#include "cli/memory_file.h"
#include "platform/file_descriptor.h"

namespace quarvel {

std::string read_text_bits(const std::string& name, int fd, int64_t limit, TextBits& bits) {
    FileDescriptor packed_file(make_memory_file());
    if (!packed_file) return name + ": " + std::strerror(errno);
    bits.fd = packed_file.get();
    // packed_file closes the descriptor on return, so a failure must not leave its number in bits.
    auto fail = [&](const std::string& why) {
        bits.fd = -1;
        return name + ": " + why;
    };
    // One reader serves all blocks, since the digits of a byte can be split between two of them.
    TextBitsReader reader;
    std::vector<char> block(kBlockSize);
    std::string packed;
    for (;;) {
        ssize_t n = read_full(fd, -1, block.data(), block.size());
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        packed.clear();
        if (!reader.add(std::string_view(block.data(), static_cast<std::size_t>(n)), packed))
            return fail(reader.error());
        if (!write_all(bits.fd, packed)) return fail(std::strerror(errno));
        bits.size += static_cast<int64_t>(packed.size());
        // Exactly limit bytes still pass; one more ends the loop with the excess visible in
        // bits.size.
        if (bits.size > limit) break;
    }
    // A last partial byte is left out, not padded with zeros.
    bits.left_over = reader.left_over();
    // From here the caller owns the descriptor in bits.fd.
    packed_file.release();
    return {};
}

bool looks_like_text(int fd, int64_t size) {
    std::vector<char> block(kBlockSize);
    for (int64_t at = 0; at < size;) {
        ssize_t n = read_full(fd, at, block.data(), block.size());
        // A read error or an early end counts as not text.
        if (n <= 0) return false;
        if (!holds_only_bit_text(std::string_view(block.data(), static_cast<std::size_t>(n))))
            return false;
        at += n;
    }
    return size > 0;
}

}  // namespace quarvel

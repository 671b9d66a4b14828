// readmessages on a message file: the buffer never holds more than 16 lines
// of at most 110 bytes, the lines read are the file's from its start, and the
// lines the file does not supply keep what they held.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "state/program_state.h"
#include "tests/fuzz/fuzz_check.h"
#include "ui/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using quarvel::state;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The lines are C strings: a NUL byte ends a line early, by design.
    if (text.find('\0') != std::string::npos) return 0;
    quarvel::enter_scratch_folder();
    quarvel::find_data_files_here_only(true);
    quarvel::write_file("mess01.msg", text);

    constexpr int kLines = sizeof state().message / sizeof state().message[0];
    constexpr std::size_t kWidth = sizeof state().message[0];
    static_assert(kLines == 16 && kWidth == 111);
    // Longer than any line read, so an untouched line is told apart.
    for (auto& line : state().message) {
        std::memset(line, 'u', kWidth - 1);
        line[kWidth - 1] = '\0';
    }
    state().messagefilename = 1;
    quarvel::readmessages();

    std::string read;
    int filled = 0;
    for (int i = 0; i < kLines; ++i) {
        const std::size_t length = strnlen(state().message[i], kWidth);
        FUZZ_CHECK(length < kWidth);
        if (length == kWidth - 1) continue;
        FUZZ_CHECK(filled == i);
        FUZZ_CHECK(length >= 1 && length <= 109);
        read.append(state().message[i], length);
        ++filled;
    }
    for (int i = filled; i < kLines; ++i) FUZZ_CHECK(strnlen(state().message[i], kWidth) == 110);
    const std::string file = quarvel::unix_line_ends(text);
    FUZZ_CHECK(file.compare(0, read.size(), read) == 0);
    if (filled < kLines) FUZZ_CHECK(read == file);
    return 0;
}

// The cphnames.rst reader: one name per line read, an unended last line too,
// each a blank-free word of at most 25 characters.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "ui/chooser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto line_ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::FILE* file = quarvel::open_text(text);
    FUZZ_CHECK(file != nullptr);
    const std::vector<std::string> names = quarvel::read_cipher_names(file);
    std::fclose(file);
    const bool unended = !text.empty() && text.back() != '\n';
    FUZZ_CHECK(names.size() <= line_ends + (unended ? 1 : 0));
    for (const std::string& name : names) {
        FUZZ_CHECK(name.size() <= quarvel::LENGTH_CIPHERNAME - 1);
        FUZZ_CHECK(name.find_first_of(" \t\n") == std::string::npos);
    }
    return 0;
}

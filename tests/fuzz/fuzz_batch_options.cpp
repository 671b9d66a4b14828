// quarvel-batch's option reader. The input is the command line, its
// arguments separated by NUL bytes. A command line that is taken gives
// options the runner can use; one that is not ends with status 0 or 2.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/batch_options.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments{"quarvel-batch"};
    std::string argument;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(argument);
            argument.clear();
        } else {
            argument += static_cast<char>(data[i]);
        }
    }
    arguments.push_back(argument);
    if (arguments.size() > 64) return 0;
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);

    quarvel::BatchOptions options;
    const std::optional<int> status =
        quarvel::parse_batch_options(static_cast<int>(arguments.size()), argv.data(), options);
    if (status) {
        FUZZ_CHECK(*status == 0 || *status == 2);
        return 0;
    }
    FUZZ_CHECK(!options.files.empty() || !options.assess_from.empty());
    FUZZ_CHECK(options.jobs >= 1);
    if (options.bits) FUZZ_CHECK(*options.bits > 0 && *options.bits % 8 == 0);
    if (options.segment)
        FUZZ_CHECK(*options.segment >= 1 && *options.segment <= quarvel::kLargestFile);
    FUZZ_CHECK(options.hand >= 2 && options.hand <= 8);
    if (options.block) FUZZ_CHECK(*options.block >= 3 && *options.block <= 10);
    if (options.fail_below) FUZZ_CHECK(*options.fail_below >= 0 && *options.fail_below <= 1);
    return 0;
}

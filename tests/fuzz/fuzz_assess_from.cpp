// The --assess-from reader of JSON lines. A file that is taken gives
// probabilities from 0 to 1; one that is not gives one error line.
#include <cstdint>
#include <string>

#include "cli/assess_from.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quarvel::enter_scratch_folder();
    quarvel::write_file("runs.jsonl", std::string(reinterpret_cast<const char*>(data), size));
    quarvel::RunGroups groups;
    const std::string error = quarvel::read_json_runs({"runs.jsonl"}, groups);
    if (!error.empty()) {
        FUZZ_CHECK(error.rfind("--assess-from", 0) == 0);
        FUZZ_CHECK(error.find('\n') >= error.size() - 1);
        return 0;
    }
    for (const quarvel::RunGroup& group : groups.all())
        for (float p : group.probabilities) FUZZ_CHECK(p >= 0 && p <= 1);
    return 0;
}

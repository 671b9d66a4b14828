// The archive readers: read_archive_line over a result file, and read_record
// with the validity rule on each line, for every test. A record read, written
// back with the record format and read again gives the same fields. The
// text as the Frequency test's result file gives the retrieval's bit sizes:
// distinct, in the order the valid records first show them, and as many
// records of the first size as the retrieval counts.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/archive_files.h"
#include "archive/records.h"
#include "archive/retrieval_reading.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using quarvel::ArchiveRecord;
using quarvel::fields;
using quarvel::state;
using quarvel::TestId;

// Puts `record` into the result fields and the program state, as a finished
// run leaves them, and gives the record format's line for it.
std::string write_back(const ArchiveRecord& record, TestId test) {
    static std::string file;
    file = record.file;
    state().inputfilename = file.data();
    state().n = record.bits;
    fields().ta_pr = static_cast<float>(record.probability);
    fields().cx_count = record.complexity;
    std::snprintf(fields().timedate, sizeof fields().timedate, "%s", record.date.c_str());
    state().m = test == TestId::Poker ? record.size.value_or(0) : 0;
    state().blocksize = test == TestId::Universal ? record.size.value_or(0) : 0;
    std::string line = quarvel::format_record(test);
    FUZZ_CHECK(!line.empty() && line.back() == '\n');
    line.pop_back();
    return line;
}

void check_record(const std::string& line, TestId test) {
    const std::optional<ArchiveRecord> record = quarvel::read_record(line, test);
    quarvel::state().current_testname_selection = static_cast<int8_t>(test);
    const bool retrieved = quarvel::retrieved_record(line).has_value();
    FUZZ_CHECK(retrieved == (record && (!quarvel::has_size_field(test) || record->size)));
    if (!record) return;
    FUZZ_CHECK(!record->file.empty() && record->file.size() <= quarvel::kRecordFileNameLength);
    FUZZ_CHECK(record->bits > 0);
    // The record format holds a date of the clock's eight characters.
    if (record->date.size() >= sizeof quarvel::fields().timedate) return;
    // Only Poker and Universal write a fifth field.
    if (!quarvel::has_size_field(test) && record->size) return;
    if (quarvel::has_size_field(test) && !record->size) return;
    const std::string written = write_back(*record, test);
    const std::optional<ArchiveRecord> again = quarvel::read_record(written, test);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->file == record->file);
    FUZZ_CHECK(again->bits == record->bits);
    FUZZ_CHECK(again->complexity == record->complexity);
    FUZZ_CHECK(again->date == record->date);
    FUZZ_CHECK(again->size == record->size);
    // The probability is written with seven decimals, so it is the same to those.
    FUZZ_CHECK(again->probability - record->probability < 1e-6 &&
               record->probability - again->probability < 1e-6);
    FUZZ_CHECK(write_back(*again, test) == written);
}

// Checks the retrieval's reading of `text` as the result file FREQ_0.RST
// against `bits`, the bits of its valid Frequency records in file order.
void check_retrieval(const std::string& text, const std::vector<int32_t>& bits) {
    // A folder of its own, entered for the check only: libFuzzer reads its
    // corpus by relative names.
    static const quarvel::ScratchFolder scratch("fuzz_archive_records");
    char home[4096];
    FUZZ_CHECK(::getcwd(home, sizeof home) && ::chdir(scratch.path().c_str()) == 0);
    if (std::FILE* f = std::fopen("FREQ_0.RST", "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    state().current_testname_selection = 0;
    state().current_ciphername_selection = 0;
    quarvel::prepare_bitsize_array();
    std::vector<std::string> expected;
    for (const int32_t b : bits) {
        const std::string size = std::to_string(b);
        if (expected.size() < quarvel::MAX_ENTRIES_PAST_RESULTS &&
            std::find(expected.begin(), expected.end(), size) == expected.end())
            expected.push_back(size);
    }
    FUZZ_CHECK(state().bitsize == expected);
    FUZZ_CHECK(state().last_item_bitsize == static_cast<int16_t>(expected.size()) - 1);
    if (!bits.empty()) {
        state().current_bitsize = bits[0];
        const auto count = static_cast<int32_t>(std::count(bits.begin(), bits.end(), bits[0]));
        FUZZ_CHECK(quarvel::prepare_selected_data() ==
                   std::min(count, quarvel::kMostRetrievedResults));
    }
    quarvel::finalise_selected_data();
    quarvel::release_size_lists();
    FUZZ_CHECK(::chdir(home) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::FILE* file = quarvel::open_text(text);
    FUZZ_CHECK(file != nullptr);
    quarvel::ArchiveLine line;
    std::size_t lines = 0;
    std::vector<int32_t> bits;
    while (quarvel::read_archive_line(file, line)) {
        ++lines;
        if (!line.too_long)
            if (const auto record = quarvel::read_record(line.text, TestId::Frequency))
                bits.push_back(record->bits);
        FUZZ_CHECK(line.text.size() <= quarvel::kArchiveLineLimit);
        FUZZ_CHECK(line.text.find('\n') == std::string::npos);
        for (int test = 0; test < quarvel::kTestCount; ++test)
            check_record(line.text, static_cast<TestId>(test));
        FUZZ_CHECK(lines <= text.size());
    }
    std::fclose(file);
    const auto line_ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const bool unended = !text.empty() && text.back() != '\n';
    FUZZ_CHECK(lines == line_ends + (unended ? 1 : 0));
    check_retrieval(text, bits);
    return 0;
}

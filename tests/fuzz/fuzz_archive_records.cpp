// The archive readers: read_archive_line over a result file, and read_record
// with the validity rule on each line, for every test. A record read, written
// back with the record format and read again gives the same fields.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "archive/archive_files.h"
#include "archive/records.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using quarvel::ArchiveRecord;
using quarvel::TestId;

// Puts `record` into the result fields and the program state, as a finished
// run leaves them, and gives the record format's line for it.
std::string write_back(const ArchiveRecord& record, TestId test) {
    using quarvel::fields;
    using quarvel::state;
    static std::string file;
    file = record.file;
    state.inputfilename = file.data();
    state.n = record.bits;
    fields.ta_pr = static_cast<float>(record.probability);
    fields.cx_count = record.complexity;
    std::snprintf(fields.timedate, sizeof fields.timedate, "%s", record.date.c_str());
    state.m = test == TestId::Poker ? record.size.value_or(0) : 0;
    state.blocksize = test == TestId::Universal ? record.size.value_or(0) : 0;
    std::string line = quarvel::format_record(test);
    FUZZ_CHECK(!line.empty() && line.back() == '\n');
    line.pop_back();
    return line;
}

void check_record(const std::string& line, TestId test) {
    const std::optional<ArchiveRecord> record = quarvel::read_record(line, test);
    if (!record) return;
    FUZZ_CHECK(!record->file.empty() && record->file.size() <= quarvel::kRecordFileNameLength);
    FUZZ_CHECK(record->bits > 0);
    // The record format holds a date of the clock's eight characters.
    if (record->date.size() >= sizeof quarvel::fields.timedate) return;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::FILE* file = quarvel::open_text(text);
    FUZZ_CHECK(file != nullptr);
    quarvel::ArchiveLine line;
    std::size_t lines = 0;
    while (quarvel::read_archive_line(file, line)) {
        ++lines;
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
    return 0;
}

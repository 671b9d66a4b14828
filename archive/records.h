// The lines of a result file: a heading when a cipher's first result of a
// test is saved, then one record per saved result:
//   file bits probability date[ size]
// with the complexity, a whole number, in place of the probability for the
// Sequence Complexity test, and the hand size (Poker) or block length
// (Universal) as the fifth field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/test_table.h"

namespace quarvel {

// The longest data file name a record holds.
constexpr std::size_t kRecordFileNameLength = 33;

struct ArchiveRecord {
    std::string file;             // the data file as tested
    int32_t bits = 0;             // bits tested
    double probability = 0;       // tail probability (every test but Sequence Complexity)
    int32_t complexity = 0;       // sequence complexity (Sequence Complexity)
    std::string date;             // of the run, day/month/two-digit year
    std::optional<int16_t> size;  // hand size or block length
};

// True for the tests whose records carry a fifth field, their size parameter
// (has_parameter): the hand size or block length.
bool has_size_field(TestId test);

// The heading line for `cipher_name`: the first 17 characters of
// `heading_text` (a line of the message buffer, line end included), a space,
// the name and a line end.
std::string format_heading(const char* heading_text, std::string_view cipher_name);

// True when the data file name `name` cannot stand as a record's first field:
// it holds a blank or a control character.
bool name_breaks_record(const char* name);

// The record of the result in the result fields and the program state
// (inputfilename, n, ta_pr or cx_count, timedate, m or blocksize).
std::string format_record(TestId test);

// The record on `line` (without its line end) when it is a valid record of
// `test`'s file: a file name of at most 33 characters, a whole number of bits
// above 0, the probability between -0.0000001 and 1.0000001 (Sequence
// Complexity: a whole complexity of at least 0), the date, and an optional
// fifth whole number; fields are separated by blanks and nothing follows.
// Headings, damaged and hand-mangled lines give nullopt.
std::optional<ArchiveRecord> read_record(std::string_view line, TestId test);

// True when `record` is the result now in the result fields: the same data
// file and bits, and for Poker and Universal the same hand or block size.
bool same_result(const ArchiveRecord& record, TestId test);

}  // namespace quarvel

// Reading a result file for the past-results retrieval: the records that
// count, the lists of their bit sizes and hand or block sizes, and the
// results of the chosen size in the current results array. The file is the
// one of test current_testname_selection and cipher
// current_ciphername_selection.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "archive/records.h"

namespace quarvel {

// Capacity of each size list.
constexpr int16_t MAX_ENTRIES_PAST_RESULTS = 1000;
// last_item_bitsize and last_item_handorblocksize when the file does not exist.
constexpr int16_t kNoResultsFile = 9999;
// The most results one retrieval takes (last_testresult_number is 16-bit);
// later matching records are left out.
constexpr int32_t kMostRetrievedResults = 32767;

// The record on `line` when it is a valid record of the chosen test: one
// read_record accepts, which for Poker and Universal also carries its hand
// size or block length.
std::optional<ArchiveRecord> retrieved_record(std::string_view line);
// 1 for a valid record (see retrieved_record), else 0.
int8_t valid_string(std::string_view string);

// The distinct bit counts of the valid records, in the order they first
// occur, as decimal texts in bitsize (at most MAX_ENTRIES_PAST_RESULTS; more
// are not offered); last_item_bitsize is their number - 1, so -1 for a file
// without a valid record and kNoResultsFile for a missing file. Lines longer
// than the reader's limit are skipped; a last line without its line end
// counts when it is a whole record.
void prepare_bitsize_array();
// The same for the hand sizes or block lengths of the records of
// current_bitsize bits, in handorblocksize and last_item_handorblocksize.
void prepare_handorblocksize_array();
// Empties both lists.
void release_size_lists();

// Counts the valid records of current_bitsize bits (and, for Poker and
// Universal, of current_handorblocksize), at most kMostRetrievedResults;
// last_testresult_number = count - 1 (0 when there is none). The count.
int32_t get_last_testresult_number();
// Makes room for `count` results in sc (Sequence Complexity) or rs.
void initialise_selected_data(int32_t count);
// Reads the third fields of the records counted (last_testresult_number + 1
// of them), in file order, into rs (the probabilities) or sc (the
// complexities).
void read_data_into_array();
// The three in order; the number of results read.
int32_t prepare_selected_data();
// Releases rs and sc.
void finalise_selected_data();

}  // namespace quarvel

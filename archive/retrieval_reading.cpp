/*
 * Reads the result file of the chosen test and cipher to build the size lists and then the results
 * for the assessment. Each pass goes through scan_records, which opens the file afresh and hands
 * on the records that retrieved_record accepts. The order of calls matters: the hand or block
 * sizes depend on current_bitsize, and the results on both chosen sizes. prepare_selected_data
 * makes two passes, one to count and one to fill rs or sc.
 */
#include "archive/retrieval_reading.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "archive/archive_files.h"
#include "engine/test_table.h"
#include "platform/owned_file.h"
#include "platform/program_end.h"
#include "state/program_state.h"

namespace quarvel {

namespace {

std::optional<TestId> chosen_test() {
    const int test = state().current_testname_selection;
    if (test < 0 || test >= kTestCount) return std::nullopt;
    return static_cast<TestId>(test);
}

// Hands every valid record of the chosen file to `take` until it gives
// false. False when the file does not exist.
template <typename Take>
bool scan_records(Take take) {
    // Closed when the scan ends, also when the program ends midway.
    const ClosingScope closing(state().resultsfile);
    open_read_resultsfile();
    if (!state().fileexistence) return false;
    ArchiveLine line;
    while (read_archive_line(state().resultsfile, line)) {
        // An overlong line is skipped and does not end the scan.
        if (line.too_long) continue;
        const std::optional<ArchiveRecord> record = retrieved_record(line.text);
        if (record && !take(*record)) break;
    }
    // Also true when take stopped the scan early; false is kept for a file that did not open.
    return true;
}

// A record of the size chosen.
bool selected(const ArchiveRecord& record) {
    if (record.bits != state().current_bitsize) return false;
    const std::optional<TestId> test = chosen_test();
    // The test needs no check here: records come through retrieved_record, which gives none
    // without a valid test.
    return !has_size_field(*test) || record.size == state().current_handorblocksize;
}

// The distinct values `size_of` gives for the valid records, in the order
// they first occur, as decimal texts in `list`.
template <typename SizeOf>
void distinct_sizes(std::vector<std::string>& list, int16_t& last_item, const char* failure,
                    SizeOf size_of) {
    try {
        list.clear();
        std::vector<int32_t> found;
        std::unordered_set<int32_t> seen;
        const bool exists = scan_records([&](const ArchiveRecord& record) {
            const std::optional<int32_t> size = size_of(record);
            // The limit is tested first, so a full list takes no more values. Records of 1000, 500
            // and 1000 bits give the list 1000, 500.
            if (size && found.size() < static_cast<std::size_t>(MAX_ENTRIES_PAST_RESULTS) &&
                seen.insert(*size).second)
                found.push_back(*size);
            return true;
        });
        if (!exists) {
            // Tells a missing file from one that exists without a usable record, which gets -1
            // below.
            last_item = kNoResultsFile;
            return;
        }
        for (const int32_t size : found) list.push_back(std::to_string(size));
        // The index of the last item, not the count: three sizes give 2.
        last_item = static_cast<int16_t>(found.size()) - 1;
    } catch (const std::bad_alloc&) {
        end_program(0, failure);
    }
}

}  // namespace

std::optional<ArchiveRecord> retrieved_record(std::string_view line) {
    const std::optional<TestId> test = chosen_test();
    if (!test) return std::nullopt;
    std::optional<ArchiveRecord> record = read_record(line, *test);
    // read_record treats the size as optional; for these tests a record without it could not be
    // matched to a chosen size.
    if (record && has_size_field(*test) && !record->size) return std::nullopt;
    return record;
}

int8_t valid_string(std::string_view string) {
    return retrieved_record(string) ? 1 : 0;
}

void prepare_bitsize_array() {
    distinct_sizes(state().bitsize, state().last_item_bitsize,
                   "Not enough memory for bitsize storage\n",
                   [](const ArchiveRecord& record) { return std::optional<int32_t>(record.bits); });
}

void prepare_handorblocksize_array() {
    distinct_sizes(state().handorblocksize, state().last_item_handorblocksize,
                   "Not enough memory for handorblocksize storage\n",
                   [](const ArchiveRecord& record) -> std::optional<int32_t> {
                       // current_bitsize has to be set before this list is built, so that it
                       // offers just the sizes saved with that number of bits.
                       if (record.bits != state().current_bitsize || !record.size)
                           return std::nullopt;
                       return *record.size;
                   });
}

void release_size_lists() {
    // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
    std::vector<std::string>().swap(state().bitsize);
    std::vector<std::string>().swap(state().handorblocksize);
}

int32_t get_last_testresult_number() {
    int32_t count = 0;
    scan_records([&](const ArchiveRecord& record) {
        if (selected(record)) ++count;
        // Ends the scan as soon as the count reaches kMostRetrievedResults.
        return count < kMostRetrievedResults;
    });
    // Again an index: five results give 4. None and one both give 0, so only the returned count
    // tells them apart.
    state().last_testresult_number = static_cast<int16_t>(std::max(count - 1, 0));
    return count;
}

void initialise_selected_data(int32_t count) {
    const bool complexities = chosen_test() == TestId::SequenceComplexity;
    try {
        // Both arrays are emptied, so results of an earlier test of the other kind do not linger.
        // What follows only reserves room; the sizes stay 0 until the records are read.
        finalise_selected_data();
        if (complexities) {
            state().sc.reserve(static_cast<std::size_t>(std::max(count, 0)));
        } else {
            state().rs.reserve(static_cast<std::size_t>(std::max(count, 0)));
        }
    } catch (const std::bad_alloc&) {
        end_program(0, complexities ? "\nNot enough memory for sc storage\n"
                                    : "\nNot enough memory for rs storage\n");
    }
}

void read_data_into_array() {
    const bool complexities = chosen_test() == TestId::SequenceComplexity;
    // The records counted and no more.
    const std::size_t room = static_cast<std::size_t>(state().last_testresult_number) + 1;
    std::size_t taken = 0;
    scan_records([&](const ArchiveRecord& record) {
        // Records of other sizes are passed over without using up room.
        if (!selected(record)) return true;
        if (complexities) {
            state().sc.push_back(record.complexity);
        } else {
            state().rs.push_back(static_cast<float>(record.probability));
        }
        // With room for five, the fifth record ends the scan. The limit also holds when the file
        // has grown since the count.
        return ++taken < room;
    });
}

int32_t prepare_selected_data() {
    const int32_t count = get_last_testresult_number();
    initialise_selected_data(count);
    // With a count of 0, last_testresult_number is 0 as well and read_data_into_array would allow
    // one record, so it is not called.
    if (count > 0) read_data_into_array();
    // The number actually read, which is lower than the count if the file has lost records between
    // the passes.
    return static_cast<int32_t>(chosen_test() == TestId::SequenceComplexity ? state().sc.size()
                                                                            : state().rs.size());
}

void finalise_selected_data() {
    std::vector<float>().swap(state().rs);
    std::vector<int32_t>().swap(state().sc);
}

}  // namespace quarvel

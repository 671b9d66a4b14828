// The runs of the fast track on one file: the ticked tests in turn, with the
// status and result columns of the test table, and the arrays that collect
// their results.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/complexity_bits.h"
#include "engine/library.h"
#include "engine/number_text.h"
#include "engine/test_table.h"
#include "fast_track/fast_track.h"
#include "fast_track/fast_track_common.h"
#include "platform/graphics.h"
#include "platform/program_end.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/messages.h"
#include "ui/test_dialogs.h"
#include "ui/window.h"

namespace quarvel {

namespace {

using namespace fast_track;

enum : int { kWaiting = 8, kRunning = 9, kDone = 10, kStopped = 11, kTesting = 15 };
constexpr int kStatusX = 370, kResultX = 470;
constexpr int kStatusLeft = 366, kStatusRight = 440, kResultLeft = 466, kResultRight = 600;

// What a test's row shows when the run completed, and where its result is
// collected: the probability ta_pr into `array`, or (the Sequence Complexity
// test, whose array is sc) the complexity cx_count.
struct RunColumn {
    enum class Shown { Str3, Str6, Str7, Str8, ChiProb, TaPr } shown;
    int x;
    std::vector<float> ProgramState::*array;
    const char* array_name;
};
constexpr RunColumn kColumns[kTestCount] = {
    {RunColumn::Shown::Str6, kResultX, &ProgramState::fr, "fr"},
    {RunColumn::Shown::Str6, kResultX, &ProgramState::bn, "bn"},
    {RunColumn::Shown::Str7, kResultX, &ProgramState::cp, "cp"},
    {RunColumn::Shown::ChiProb, kResultX, &ProgramState::pk, "pk"},
    {RunColumn::Shown::ChiProb, kResultX, &ProgramState::rn, "rn"},
    {RunColumn::Shown::Str3, kResultX, nullptr, "sc"},
    {RunColumn::Shown::TaPr, kResultX, &ProgramState::lc, "lc"},
    {RunColumn::Shown::Str8, kResultX, &ProgramState::un, "un"},
};

// The result in its row: the complexity, named, since the column heads
// probabilities, or the probability in the form of every screen. Poker, Runs
// and Linear Complexity leave theirs in str6 as well.
std::string shown_result(const RunColumn& column) {
    char probability[20];
    switch (column.shown) {
        case RunColumn::Shown::Str3:
            return std::string("complexity ") + fields().str3;
        case RunColumn::Shown::Str6:
            probability_text(probability, fields().str6);
            break;
        case RunColumn::Shown::Str7:
            probability_text(probability, fields().str7);
            break;
        case RunColumn::Shown::Str8:
            probability_text(probability, fields().str8);
            break;
        case RunColumn::Shown::ChiProb:
            real_text(fields().str6, fields().chiprob, 3);
            probability_text(probability, fields().chiprob);
            break;
        case RunColumn::Shown::TaPr:
            real_text(fields().str6, fields().ta_pr, 3);
            probability_text(probability, fields().ta_pr);
            break;
    }
    return probability;
}

// Row `row`'s status, line `line` of the table's messages (a run's windows
// may have read another file).
void status(int row, int line, int colour) {
    clear_area(row_cell(kStatusLeft, kStatusRight, row));
    read_message_file(kTableMessages);
    tint(colour);
    draw_message_line(line, kStatusX, row_y(row));
}

// The note in a refused run's result cell: too little memory (the host's
// refusal, or not even the fewest bits of a complexity test fit), or else data
// the file no longer gives.
void refusal_note(TestId id, RunStatus ran, int row) {
    const bool memory = ran == RunStatus::OutOfMemory ||
                        (is_complexity_test(id) &&
                         bits_that_fit(id, kFewestComplexityBits) < kFewestComplexityBits);
    read_message_file(memory ? kRefusalMessages : kNoteMessages);
    tint(LIGHTRED);
    draw_message_line(memory ? kMemoryNoteLine : kDataMissingLine, kResultX, row_y(row));
}

// The band naming the file under test.
void testing_band(bool first) {
    full_screen_viewport();
    if (first) {
        tint(LIGHTGRAY);
        setfillstyle(EMPTY_FILL, BLACK);
        bar3d(kTestingBand.left, kTestingBand.top, kTestingBand.right, kTestingBand.bottom, 0, 0);
        tint(LIGHTGREEN);
        draw_message_line(kTesting, 30, 52);
    } else {
        clear_area({250, 46, 628, 74});
    }
    ScopedTextStyle style;
    ScopedViewport band({250, 46, 628, 74});
    tint(LIGHTCYAN);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    small_font(15, 8);
    outtextxy(444 - 250, 50 - 46, state().inputfilename ? state().inputfilename : "");
}

// What the test reads from the table.
RunParameters table_parameters(int i) {
    const TestParameter& hand = test_info(TestId::Poker).parameter;
    return {state().bits[i], state().current_poker_handsize_selection + hand.smallest,
            state().blocksize};
}

// Keeps the data file's size for the runs of one file and puts it back
// afterwards.
class FileRuns {
  public:
    FileRuns() : filesize_(state().filesize), size_(size_of_named_file()) {
        state().filesize = std::max(size_, 0);
    }
    ~FileRuns() { state().filesize = filesize_; }
    FileRuns(const FileRuns&) = delete;
    FileRuns& operator=(const FileRuns&) = delete;

    // Whether the file still holds what test `id` reads: the bits of the
    // table, or for the Universal test, which reads the whole file, any data.
    bool holds(TestId id, int32_t bits) const {
        return id == TestId::Universal ? size_ > 0 : size_ >= 0 && size_ >= bits / 8;
    }

  private:
    int32_t filesize_;
    int32_t size_;  // -1: the file does not open
};

}  // namespace

void initialise_arrays() {
    const std::size_t files = static_cast<std::size_t>(state().last_testresult_number) + 1;
    for (int i = 0; i < kTestCount; ++i) {
        if (!state().yesno[i]) continue;
        const RunColumn& column = kColumns[i];
        try {
            if (column.array) {
                (state().*column.array).clear();
                (state().*column.array).reserve(files);
            } else {
                state().sc.clear();
                state().sc.reserve(files);
            }
        } catch (const std::bad_alloc&) {
            end_program(0,
                        std::string("Not enough memory for ") + column.array_name + " storage\n");
        }
    }
}

void finalise_arrays() {
    for (const RunColumn& column : kColumns)
        if (column.array) std::vector<float>().swap(state().*column.array);
    std::vector<int32_t>().swap(state().sc);
}

void process_tests(uint8_t testnumber) {
    helpmessage(1, 99);
    helpmessage(2, 99);
    read_message_file(kTableMessages);
    small_font(3, 2);
    testing_band(testnumber == 0);
    full_screen_viewport();
    settextjustify(LEFT_TEXT, TOP_TEXT);
    small_font(3, 2);
    for (int i = 0; i < kTestCount; ++i)
        if (state().yesno[i]) status(i, kWaiting, LIGHTGRAY);

    const bool collect = state().last_testresult_number > 0;
    FileRuns runs;
    for (int i = 0; i < kTestCount && !state().finishedprogram; ++i) {
        if (!state().yesno[i]) continue;
        const TestId id = static_cast<TestId>(i);
        status(i, kRunning, LIGHTRED);
        helpmessage(0, 1);
        const bool holds = runs.holds(id, state().bits[i]);
        RunStatus ran = RunStatus::Refused;
        if (holds) {
            ran = run_in_program(id, table_parameters(i)).status;
            if (id == TestId::Universal) state().current_bitsize = state().n;
        }

        full_screen_viewport();
        settextjustify(LEFT_TEXT, TOP_TEXT);
        small_font(3, 2);
        const RunColumn& column = kColumns[i];
        clear_area(row_cell(kResultLeft, kResultRight, i));
        if (!holds || ran == RunStatus::Refused || ran == RunStatus::OutOfMemory) {
            // The file was deleted or shortened since it was listed, or the
            // memory is too small: its row says so, and it gives this test no
            // result.
            state().returntomenu = 0;
            refusal_note(id, ran, i);
            status(i, kStopped, WHITE);
        } else if (ran != RunStatus::Completed) {
            status(i, kStopped, WHITE);
        } else {
            if (collect) {
                if (column.array)
                    (state().*column.array).push_back(fields().ta_pr);
                else
                    state().sc.push_back(fields().cx_count);
            }
            tint(LIGHTCYAN);
            outtextxy(column.x, row_y(i), shown_result(column).c_str());
            // The memory let a complexity test take fewer bits: its row, its
            // runs on the other files and their assessment use that many.
            if (is_complexity_test(id) && state().n < state().bits[i]) {
                state().bits[i] = state().n;
                draw_bits(i, std::to_string(state().n));
            }
            status(i, kDone, YELLOW);
        }
        helpmessage(0, 0);
    }
}

}  // namespace quarvel

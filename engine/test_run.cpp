/*
 * Carries a test from its dialogs to its recorded outcome: start, the windows, open_data, the
 * reading, then the text fields and finish. The open streams and the two stop flags live in the
 * shared program state, so a key, a dialog or a refusal ends a run in the same way, through a flag
 * that stopped() reads. reader() may be used only between a successful open_data and close_data.
 */
#include "engine/test_run.h"

#include <utility>

#include "engine/number_text.h"
#include "engine/outcome.h"
#include "engine/run_settings.h"
#include "engine/test_files.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

// Any fflag other than 0 counts as fast track; Reference never comes from here.
RunKind run_kind(int8_t fflag) {
    return fflag == 0 ? RunKind::Interactive : RunKind::FastTrack;
}

namespace {
// The innermost run of this thread.
thread_local const TestRun* innermost_run = nullptr;

using TextField = char (ResultFields::*)[20];
// Entry 0 is a filler so that k indexes directly: k = 8 gives str8. The range is not checked when
// a field is looked up, so k must stay within 1 to 11.
constexpr TextField kStr[12] = {nullptr,
                                &ResultFields::str1,
                                &ResultFields::str2,
                                &ResultFields::str3,
                                &ResultFields::str4,
                                &ResultFields::str5,
                                &ResultFields::str6,
                                &ResultFields::str7,
                                &ResultFields::str8,
                                &ResultFields::str9,
                                &ResultFields::str10,
                                &ResultFields::str11};
constexpr TextField kDes[12] = {nullptr,
                                &ResultFields::des1,
                                &ResultFields::des2,
                                &ResultFields::des3,
                                &ResultFields::des4,
                                &ResultFields::des5,
                                &ResultFields::des6,
                                &ResultFields::des7,
                                &ResultFields::des8,
                                &ResultFields::des9,
                                &ResultFields::des10,
                                &ResultFields::des11};

}  // namespace

// Two choices meet here: the kind of run decides whether the field is written, and then whether it
// is a des or a str field. For k = 8 with EveryRun a fast-track run gets str8 and a reference run
// des8; with Shown the fast-track run gets nullptr and its callers leave the field untouched.
char (*TestRun::text_field(int k, Written written) const)[20] {
    bool writes = false;
    switch (kind_) {
        case RunKind::Interactive:
            writes = written != Written::ReferenceOnly;
            break;
        case RunKind::FastTrack:
            writes = written == Written::EveryRun;
            break;
        case RunKind::Reference:
            writes = written != Written::InteractiveOnly;
            break;
    }
    if (!writes) return nullptr;
    return &(fields().*(reference() ? kDes : kStr)[k]);
}

void TestRun::count_field(int k, int64_t value, Written written) const {
    if (auto field = text_field(k, written)) count_text(*field, value);
}

void TestRun::real_field(int k, double value, int digits, Written written) const {
    if (auto field = text_field(k, written)) real_text(*field, value, digits);
}

bool poll_keyboard() {
    if (!run_settings().poll_keyboard || !kbhit()) return false;
    int d = getch();
    if (d == key::Esc) {
        state().returntomenu = 1;
    } else if (d == 0) {
        // An extended key arrives as 0 followed by a second code. Reading both here keeps the
        // second from being taken for a key of its own at the next poll.
        if (getch() == key::AltX) state().finishedprogram = 1;
    }
    return TestRun::stopped();
}

// Puts this run in front of the one already active on the thread; the destructor puts that one
// back, so nested runs must end in the reverse order of their creation.
TestRun::TestRun(TestId id, RunKind kind, const char* Infilename)
    : id_(id),
      kind_(kind),
      infilename_(Infilename ? Infilename : ""),
      screens_(quarvel::test_screens()),
      outer_(std::exchange(innermost_run, this)) {}

TestRun::~TestRun() {
    close_data();
    close_message_window();
    close_time_window(false);
    innermost_run = outer_;
}

const TestRun* TestRun::current() {
    return innermost_run;
}

bool TestRun::stopped() {
    return state().finishedprogram || state().returntomenu;
}

bool TestRun::start() {
    // Only returntomenu is cleared: an Esc from an earlier run must not stop this one, whereas a
    // finishedprogram already set stays and makes start return false.
    state().returntomenu = 0;
    if (interactive()) {
        screens_.scrtest(id_);
        screens_.opentestintrowindow(id_);
        screens_.getspacebarkey();
        screens_.closetestintrowindow(id_);
        screens_.getdatasize(id_);
    }
    return !stopped();
}

void TestRun::open_time_window() {
    if (!shows_windows()) return;
    screens_.opentimewindow();
    time_window_ = true;
}

void TestRun::open_message_window() {
    if (!shows_windows()) return;
    screens_.opentestmessagewindow(id_);
    message_window_ = true;
}

void TestRun::close_message_window() {
    if (!message_window_) return;
    screens_.closetestmessagewindow();
    message_window_ = false;
}

void TestRun::close_time_window(bool timed) {
    if (!time_window_) return;
    screens_.closetimewindow();
    time_window_ = false;
    if (timed) screens_.timedifference();
}

bool TestRun::end_reading() {
    // Closing comes first because it may refuse a file that ended early and so set returntomenu,
    // which the stopped() checks below have to see.
    close_data();
    close_message_window();
    if (stopped()) close_time_window(false);
    return stopped();
}

bool TestRun::open_data(int64_t bytes) {
    if (reference()) {
        // opendesfile only sets desmissing and never clears it, so without this an earlier failure
        // would outlast a successful opening.
        state().desmissing = 0;
        opendesfile();
        if (!state().infile || file_length(state().infile) < bytes) {
            state().desmissing = 1;
            close_data();
            close_time_window(false);
            close_message_window();
            return false;
        }
    } else {
        openinputfile();
        std::string name = state().inputfilename ? state().inputfilename : "";
        std::string why;
        if (!state().infile)
            why = "Cannot open the data file " + name + "\n";
        else if (file_length(state().infile) < bytes)
            why =
                "The data file " + name + " holds fewer than " + std::to_string(bytes) + " bytes\n";
        else if (id_ != TestId::Universal && state().n < 8)
            // An empty file gives no bits; the Universal test sizes itself.
            why = "The data file " + name + " holds no bits to test\n";
        if (!why.empty()) {
            refuse(why);
            // refuse has just set returntomenu, so end_reading closes the time window as well as
            // the file and the message window.
            end_reading();
            return false;
        }
    }
    // The reader exists only once the file has passed the checks, so close_data has none to
    // question after a refusal above.
    reader_.emplace(state().infile);
    return true;
}

void TestRun::refuse(const std::string& why) {
    state().returntomenu = 1;
    if (run_settings().refusal) {
        // The messages end in a line feed for the screens; the refusal setting gets the text
        // without it.
        std::string line = why;
        while (!line.empty() && line.back() == '\n') line.pop_back();
        run_settings().refusal(line);
        return;
    }
    test_screens().cannotrun(why);
}

void TestRun::refuse_short_data() {
    refuse("The data file " + std::string(state().inputfilename ? state().inputfilename : "") +
           " ended before the bytes the test needs\n");
}

int64_t TestRun::data_length() const {
    return file_length(state().infile);
}

void TestRun::close_data() {
    // Asked before the reader is reset below. A run already stopped keeps its first reason: when a
    // test has itself called refuse_short_data, stopped() is true and no second message follows.
    if (reader_ && reader_->ended_early() && user_run() && !stopped()) refuse_short_data();
    if (state().infile) std::fclose(state().infile);
    state().infile = nullptr;
    reader_.reset();
}

void TestRun::progress(int32_t step, double fraction) const {
    if (shows_windows()) screens_.show_progress(id_, step);
    // The observer is told in fast-track runs too, although they draw nothing.
    if (run_settings().progress) run_settings().progress(fraction);
}

void TestRun::open_report_early() {
    if (run_settings().write_report) openoutputfile();
}

void TestRun::finish(const Report& report, long bits_tested, const char* statistic_name,
                     double statistic, std::optional<double> probability,
                     std::optional<double> threshold) {
    if (run_settings().write_report) {
        if (!state().outfile) openoutputfile();
        bool written = append_report(state().outfile, report.str());
        // Buffered text may reach the disk only at closing, so a failure here also counts as a
        // report not written.
        if (std::fclose(state().outfile) != 0) written = false;
        state().outfile = nullptr;
        if (!written) screens_.reportnotwritten();
    }
    // The outcome is recorded whether or not the report was wanted or could be written.
    record_outcome(TestOutcome{id_, infilename_, bits_tested, report.values(), statistic_name,
                               statistic, probability, threshold, report.str()});
}

void TestRun::close_report_unwritten() {
    if (state().outfile) std::fclose(state().outfile);
    // finish opens the report file only when outfile is null, so a closed stream left here would
    // be written to by a later run.
    state().outfile = nullptr;
}

}  // namespace quarvel

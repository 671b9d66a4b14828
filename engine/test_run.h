// The frame every test run follows. A test and its reference run share one
// body; the kind of run decides which file is read, which dialogs and
// windows are shown (through the installed screens), which result fields
// are written and whether a report is made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/report.h"
#include "engine/stream_reader.h"
#include "engine/test_screens.h"
#include "engine/test_table.h"

namespace quarvel {

enum class RunKind : uint8_t {
    Interactive,  // fflag 0: dialogs, windows, every result field, report
    FastTrack,    // fflag 1: no screen, the every-run fields, report
    Reference,    // des.dat: windows, the des fields, no report
};

RunKind run_kind(int8_t fflag);

// Which runs write a numbered text field: str k in user runs, des k in
// reference runs.
enum class Written : uint8_t {
    Shown,            // interactive and reference runs
    EveryRun,         // also fast-track runs
    InteractiveOnly,  // str k in interactive runs only
    ReferenceOnly,    // des k in reference runs only
};

// The keyboard poll of the reading loops: when a key is waiting, Esc sets
// returntomenu and Alt-X finishedprogram; other keys are dropped. True when
// the run is to stop.
bool poll_keyboard();

class TestRun {
  public:
    // `Infilename`: the data file's name as the report shows it.
    TestRun(TestId id, RunKind kind, const char* Infilename = nullptr);
    // Whatever path ends the run, the data file and the windows it opened
    // are closed (the test message window first), untimed.
    ~TestRun();
    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;
    const char* infilename() const { return infilename_; }

    bool interactive() const { return kind_ == RunKind::Interactive; }
    bool reference() const { return kind_ == RunKind::Reference; }
    bool user_run() const { return kind_ != RunKind::Reference; }
    bool shows_windows() const { return kind_ != RunKind::FastTrack; }
    // Esc or Alt-X has ended the run.
    static bool stopped();
    // The run this thread is in, or nullptr.
    static const TestRun* current();
    TestId id() const { return id_; }
    quarvel::TestScreens& screens() const { return screens_; }

    // Writes text field k (1..11) as a count or as a real value to `digits`
    // significant digits, when this kind of run writes it.
    void count_field(int k, int64_t value, Written written = Written::Shown) const;
    void real_field(int k, double value, int digits, Written written = Written::Shown) const;

    // Clears returntomenu; the dialogs of an interactive run. False when the
    // run is not to go on (Alt-X or Esc in a dialog, or the program ending).
    bool start();
    // The time window and the test message window, when the run shows
    // windows. Each close acts only on an open window.
    void open_time_window();
    void open_message_window();
    void open_windows() {
        open_time_window();
        open_message_window();
    }
    void close_message_window();
    // closetimewindow, then timedifference when `timed`.
    void close_time_window(bool timed = true);
    // After the reading: closes the data file and the test message window,
    // and the time window when the run was stopped. True when it was.
    bool end_reading();

    // Opens the data file (a user run) or des.dat (a reference run) into
    // infile and checks that it holds `bytes` bytes. A reference run that
    // cannot have them sets desmissing. A user run whose file cannot be
    // opened, is too short or gives no bits to test (an empty file) prints
    // why, waits for a key and is abandoned (returntomenu). False in every such case, with infile
    // and the open windows closed.
    bool open_data(int64_t bytes);
    // A run that cannot be made: sets returntomenu and hands `why` to the
    // refusal setting, or else to the screens' cannotrun.
    static void refuse(const std::string& why);
    // The refusal of a run whose data file ended before the bytes it needs.
    static void refuse_short_data();
    // Length of the open data file.
    int64_t data_length() const;
    // Closes the data file. A user run whose reading found the file at its end
    // before the bytes it asked for is refused.
    void close_data();
    StreamReader& reader() { return reader_.value(); }

    // The reading loop of the frame over bytes [from, N): before byte j the
    // keyboard when j is a multiple of 125 and, with N >= 1000, progress step
    // j / Ndiv10 + 1 when j is a multiple of Ndiv10.
    template <class Consume>
    ReadEnd read_data(int64_t from, int32_t N, Consume consume);

    // Progress step `step` (1: the first segment) shown when the run shows
    // windows, and the progress observer told `fraction`.
    void progress(int32_t step, double fraction) const;

    // Completes a user run: writes the report (unless reports are off) into
    // the report file (opened now, or kept open since open_report_early) and
    // records the outcome.
    void open_report_early();
    void finish(const Report& report, long bits_tested, const char* statistic_name,
                double statistic, std::optional<double> probability,
                std::optional<double> threshold = std::nullopt);
    // An abandoned run closes a report file it opened without writing to it.
    void close_report_unwritten();

  private:
    // Field k of the str or des set for this run, or nullptr when it writes none.
    char (*text_field(int k, Written written) const)[20];

    TestId id_;
    RunKind kind_;
    const char* infilename_;
    quarvel::TestScreens& screens_;
    std::optional<StreamReader> reader_;
    bool time_window_ = false, message_window_ = false;
    const TestRun* outer_;
};

template <class Consume>
ReadEnd TestRun::read_data(int64_t from, int32_t N, Consume consume) {
    const int32_t Ndiv10 = N / 10 == 0 ? 1 : N / 10;
    const bool bar = N >= 1000;
    Multiples bar_steps(Ndiv10);
    return read_bytes(
        reader(), from, N,
        [&](int64_t j) {
            int64_t at = next_multiple(j, 125);
            return bar ? std::min(at, bar_steps.next(j)) : at;
        },
        [&](int64_t j) {
            if (j % 125 == 0 && poll_keyboard()) return false;
            if (bar && bar_steps.next(j) == j)
                progress(static_cast<int32_t>(j / Ndiv10 + 1), static_cast<double>(j) / N);
            return true;
        },
        consume);
}

}  // namespace quarvel

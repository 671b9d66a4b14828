// The Change Point test and its reference run: where the proportion of ones
// changes most. A first pass counts the ones, a second finds the largest
// departure |n * t1 - t * n1| of the running count from its share.
#include <algorithm>

#include "engine/kernels/change_point.h"
#include "engine/kernels/count_ones.h"
#include "engine/statistics.h"
#include "engine/test_operations.h"
#include "engine/test_run.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {

// One pass over the N bytes, drawing its half of the progress bar: five
// steps after the first `steps_before`. `polls`: the pass looks at the keyboard.
template <class Consume>
void change_point_pass(TestRun& run, int32_t N, int32_t steps_before, bool polls, double done,
                       Consume consume) {
    int32_t Ndiv5 = N / 5 == 0 ? 1 : N / 5;
    const bool bar = N >= 1000;
    Multiples bar_steps(Ndiv5);
    read_bytes(
        run.reader(), 0, N,
        [&](int64_t j) {
            int64_t at = polls ? next_multiple(j, 125) : kNoCheckpoint;
            return bar ? std::min(at, bar_steps.next(j)) : at;
        },
        [&](int64_t j) {
            if (polls && j % 125 == 0 && poll_keyboard()) return false;
            if (bar && bar_steps.next(j) == j)
                run.progress(steps_before + static_cast<int32_t>(j / Ndiv5 + 1),
                             done + 0.5 * static_cast<double>(j) / N);
            return true;
        },
        consume);
}

void changept_run(RunKind kind, const char* Infilename) {
    TestRun run(TestId::ChangePoint, kind, Infilename);
    if (!run.start()) return;
    run.open_windows();
    const int32_t N = state().N;
    const int32_t n = state().n;
    if (!run.open_data(N)) return;
    int64_t n1 = 0;
    change_point_pass(run, N, 0, true, 0, [&](const uint8_t* bytes, std::size_t count) {
        n1 += count_ones(bytes, count);
    });
    // The windows stay open for the second pass unless the run was stopped.
    run.close_data();
    if (TestRun::stopped()) {
        run.end_reading();
        return;
    }

    if (!run.open_data(N)) return;
    ChangePointScanner scanner(n, n1);
    // Only interactive and reference runs look at the keyboard in this pass.
    change_point_pass(run, N, 5, run.shows_windows(), 0.5,
                      [&](const uint8_t* bytes, std::size_t count) { scanner.scan(bytes, count); });
    if (run.end_reading()) return;

    const int8_t SigDig = 3;
    const ChangePointStatistics s = change_point_statistics(scanner.result(), n1, n);

    run.close_time_window();
    run.count_field(1, N);
    run.count_field(2, n);
    run.count_field(3, s.total_ones);
    run.count_field(4, s.change);
    run.count_field(5, s.ones_to_change);
    run.real_field(7, s.probability, SigDig, Written::EveryRun);
    run.real_field(8, s.before, SigDig);
    run.real_field(9, s.after, SigDig);
    if (run.reference()) return;
    fields().ta_pr = s.probability;

    Report report;
    report.title("CHANGE POINT TEST", take_time_stamp(), 17);
    report.datafile(run.infilename(), "\nNumber of bits tested: %10ld", n);
    report.count("\n\nTotal ones                          = %10ld", "total_ones", s.total_ones);
    report.count("\nPosition of CHANGE in stream        = %10ld", "position_of_change", s.change);
    report.count("\nNumber of ONES to Change point      = %10ld", "number_of_ones_to_change_point",
                 s.ones_to_change);
    report.real("\nProportion of ONES before CHANGE    = %10.3f",
                "proportion_of_ones_before_change", s.before);
    report.real("\nProportion of ONES after CHANGE     = %10.3f", "proportion_of_ones_after_change",
                s.after);
    report.real("\n\nSignificance Probability            = %10.3f", "significance_probability",
                s.probability);
    report.close();
    run.finish(report, n, "exponent", s.exponent, s.probability);
}

}  // namespace

void Changept(int8_t fflag, char* Infilename) {
    changept_run(run_kind(fflag), Infilename);
}

void deschgpt() {
    changept_run(RunKind::Reference, nullptr);
}

}  // namespace quarvel

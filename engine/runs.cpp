// The Runs test and its reference run: runs of zeros and of ones by length
// against their expected numbers, as a chi-square statistic.
#include "engine/chi_square.h"
#include "engine/kernels/run_lengths.h"
#include "engine/number_text.h"
#include "engine/statistics.h"
#include "engine/test_operations.h"
#include "engine/test_run.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {

void runs_run(RunKind kind, const char* Infilename) {
    TestRun run(TestId::Runs, kind, Infilename);
    bool go_on = run.start();
    if (run.user_run() && state().n < 48) {
        state().n = 48;
        state().N = 6;
    }
    if (!go_on) return;
    const int32_t N = state().N;
    const int32_t n = state().n;

    run.open_windows();
    if (!run.open_data(N)) return;
    if (N >= 1000) run.progress(1, 0);
    // The first byte is taken apart, before any poll.
    RunTally tally(runs_categories(n).top);
    std::span<const uint8_t> first = run.reader().next(1);
    tally.add(first.data(), first.size());
    run.read_data(1, N, [&](const uint8_t* bytes, std::size_t count) { tally.add(bytes, count); });
    if (run.end_reading()) return;
    tally.finish();

    const RunsStatistics s = runs_statistics(n, tally.runs(), tally.first_bit(), tally.by_length());

    run.close_time_window();
    run.count_field(1, N);
    run.count_field(2, n);
    run.count_field(3, s.runs);
    run.count_field(4, s.runs_of[1]);
    run.count_field(5, s.runs_of[0]);
    run.real_field(6, s.chi_square, 3, Written::EveryRun);
    // The curve and its fields stay those of the chi-square with 2 (Top - 1)
    // degrees of freedom; the probability is the statistic's own.
    if (run.reference()) {
        reference_chi_square(chisqr44, s.degrees, s.chi_square);
        real_text(fields().des7, s.probability, 4);
        return;
    }
    chi_square(chisqr4, s.degrees, s.chi_square);
    fields().chiprob = s.probability;
    fields().ta_pr = fields().chiprob;

    Report report;
    report.title("RUNS TEST", take_time_stamp(), 9);
    report.datafile(run.infilename(), "\nNumber of bits tested: %10ld", n);
    report.count("\n\nNumber of runs               = %10ld", "number_of_runs", s.runs);
    report.count("\nRuns of Ones                 = %10ld", "runs_of_ones", s.runs_of[1]);
    report.real("\nChi-Squared statistic        = %10.3f", "chi_squared_statistic", s.chi_square);
    report.integer("\n\nDegrees of Freedom           = %10d", "degrees_of_freedom", s.degrees);
    report.real("\nSignificance probability     = %10.3f", "significance_probability",
                fields().chiprob);
    report.close();
    run.finish(report, n, "chi_square", s.chi_square, fields().chiprob);
}

}  // namespace

void Runs(int8_t fflag, char* Infilename) {
    runs_run(run_kind(fflag), Infilename);
}

void desruns() {
    runs_run(RunKind::Reference, nullptr);
}

}  // namespace quarvel

// The Runs test and its reference run: runs of zeros and of ones by length
// against their expected numbers, as a chi-square statistic.
#include "engine/chi_square.h"
#include "engine/kernels/run_lengths.h"
#include "engine/number_text.h"
#include "engine/run_counts.h"
#include "engine/test_operations.h"
#include "engine/test_run.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {

void runs_run(RunKind kind, const char* Infilename) {
    TestRun run(TestId::Runs, kind, Infilename);
    bool go_on = run.start();
    if (run.user_run() && state.n < 48) {
        state.n = 48;
        state.N = 6;
    }
    if (!go_on) return;
    const int32_t N = state.N;
    const int32_t n = state.n;

    // The expected numbers of runs of one bit value by length; the top
    // category, the first below 5 (at most 20), holds the longer runs too.
    int16_t Top = 20;
    float Ex_L[21] = {};
    int32_t k = 1;
    for (int L = 1; L <= 20; ++L) {
        k *= 2;
        Ex_L[L] = static_cast<float>(n - L + 3) / (4 * k);
        if (Ex_L[L] < 5 || L == 20) {
            Ex_L[L] = static_cast<float>(n - L + 2) / (2 * k);
            Top = static_cast<int16_t>(L);
            break;
        }
    }

    run.open_windows();
    if (!run.open_data(N)) return;
    if (N >= 1000) run.progress(1, 0);
    // The first byte is taken apart, before any poll.
    RunTally tally(Top);
    std::span<const uint8_t> first = run.reader().next(1);
    tally.add(first.data(), first.size());
    run.read_data(1, N, [&](const uint8_t* bytes, std::size_t count) { tally.add(bytes, count); });
    if (run.end_reading()) return;
    tally.finish();

    const int64_t Runs = tally.runs();
    const int Start = tally.first_bit();
    int64_t Run[2];
    Run[Start] = (Runs + 1) / 2;
    Run[1 - Start] = Runs - Run[Start];
    float Chi_Square = 0;
    const auto& Run_L = tally.by_length();
    for (int b = 0; b < 2; ++b)
        for (int L = 1; L <= Top; ++L) {
            float deviation = static_cast<float>(Run_L[b][L]) - Ex_L[L];
            Chi_Square += deviation * deviation / Ex_L[L];
        }
    const int16_t Degs_Fr = static_cast<int16_t>(2 * (Top - 1));

    run.close_time_window();
    run.count_field(1, N);
    run.count_field(2, n);
    run.count_field(3, Runs);
    run.count_field(4, Run[1]);
    run.count_field(5, Run[0]);
    run.real_field(6, Chi_Square, 3, Written::EveryRun);
    // The curve and its fields stay those of the chi-square with Degs_Fr
    // degrees of freedom; the probability is the statistic's own.
    const float probability = runs_probability(
        n, std::span<const float>(Ex_L + 1, static_cast<std::size_t>(Top)), Chi_Square);
    if (run.reference()) {
        reference_chi_square(chisqr44, Degs_Fr, Chi_Square);
        real_text(fields.des7, probability, 4);
        return;
    }
    chi_square(chisqr4, Degs_Fr, Chi_Square);
    fields.chiprob = probability;
    fields.ta_pr = fields.chiprob;

    Report report;
    report.title("RUNS TEST", take_time_stamp(), 9);
    report.datafile(run.infilename(), "\nNumber of bits tested: %10ld", n);
    report.count("\n\nNumber of runs               = %10ld", "number_of_runs", Runs);
    report.count("\nRuns of Ones                 = %10ld", "runs_of_ones", Run[1]);
    report.real("\nChi-Squared statistic        = %10.3f", "chi_squared_statistic", Chi_Square);
    report.integer("\n\nDegrees of Freedom           = %10d", "degrees_of_freedom", Degs_Fr);
    report.real("\nSignificance probability     = %10.3f", "significance_probability",
                fields.chiprob);
    report.close();
    run.finish(report, n, "chi_square", Chi_Square, fields.chiprob);
}

}  // namespace

void Runs(int8_t fflag, char* Infilename) {
    runs_run(run_kind(fflag), Infilename);
}

void desruns() {
    runs_run(RunKind::Reference, nullptr);
}

}  // namespace quarvel

// The Runs test and its reference run: runs of zeros and of ones by length
// against their expected numbers, as a chi-square statistic.
#include "engine/chi_square.h"
#include "engine/kernels/run_lengths.h"
#include "engine/number_text.h"
#include "engine/result_fields.h"
#include "engine/test_operations.h"
#include "engine/test_run.h"
#include "shell/program_state.h"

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
    int32_t Ndiv10 = N / 10 == 0 ? 1 : N / 10;
    const bool bar = N >= 1000;

    run.open_windows();
    if (!run.open_data(N)) return;
    if (bar) run.progress(70, 0);
    // The first byte is taken apart: the loop's polls start at byte 1.
    RunTally tally(Top);
    read_bytes(
        run.reader(), 0, N,
        [&](int64_t j) {
            j = std::max<int64_t>(j, 1);
            int64_t at = next_multiple(j, 125);
            return bar ? std::min(at, next_multiple(j, Ndiv10)) : at;
        },
        [&](int64_t j) {
            if (j % 125 == 0 && poll_keyboard()) return false;
            if (bar && j % Ndiv10 == 0)
                run.progress(8 + 62 * static_cast<int32_t>(j / Ndiv10 + 1),
                             static_cast<double>(j) / N);
            return true;
        },
        [&](const uint8_t* bytes, std::size_t count) { tally.add(bytes, count); });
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
    if (run.reference()) {
        count_text(fields.des1, N);
        count_text(fields.des2, n);
        count_text(fields.des3, Runs);
        count_text(fields.des4, Run[1]);
        count_text(fields.des5, Run[0]);
        const float kept = fields.chiprob;
        chi_square(chisqr44, Degs_Fr, Chi_Square);
        real_text(fields.des8, Degs_Fr, 4);
        real_text(fields.des7, fields.chiprob, 4);
        fields.chiprob = kept;
        real_text(fields.des6, Chi_Square, 3);
        return;
    }
    if (run.interactive()) {
        count_text(fields.str1, N);
        count_text(fields.str2, n);
        count_text(fields.str3, Runs);
        count_text(fields.str4, Run[1]);
        count_text(fields.str5, Run[0]);
    }
    chi_square(chisqr4, Degs_Fr, Chi_Square);
    fields.ta_pr = fields.chiprob;
    real_text(fields.str6, Chi_Square, 3);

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

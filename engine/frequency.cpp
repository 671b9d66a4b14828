// The Frequency test and its reference run: the ones among the first n bits
// against n / 2, as a two-sided normal tail probability.
#include <cmath>

#include "engine/kernels/count_ones.h"
#include "engine/normal.h"
#include "engine/number_text.h"
#include "engine/result_fields.h"
#include "engine/test_operations.h"
#include "engine/test_run.h"
#include "shell/program_state.h"

namespace {

void frequency_run(RunKind kind, const char* Infilename) {
    TestRun run(TestId::Frequency, kind, Infilename);
    if (!run.start()) return;
    run.open_windows();
    const int32_t N = state.N;
    if (!run.open_data(N)) return;
    int64_t n1 = 0;
    run.read_data(0, N,
                  [&](const uint8_t* bytes, std::size_t count) { n1 += count_ones(bytes, count); });
    if (run.end_reading()) return;

    const int32_t n = state.n;
    const int8_t SigDig = 3;
    int32_t n0 = n - static_cast<int32_t>(n1);
    float ProportionOfOnes = static_cast<float>(n1) / n;
    float z = std::sqrt(static_cast<double>(n)) * 2 * (ProportionOfOnes - 0.5);
    const float signed_z = z;
    float TailEndProbability;
    normal(z, TailEndProbability);
    TailEndProbability = 2 * TailEndProbability;
    if (TailEndProbability > 1) TailEndProbability = 1;

    run.close_time_window(!run.reference());
    if (run.reference()) {
        count_text(fields.des1, N);
        count_text(fields.des2, n);
        count_text(fields.des3, n0);
        count_text(fields.des4, n1);
        real_text(fields.des5, ProportionOfOnes, SigDig);
        real_text(fields.des6, TailEndProbability, 3);
        return;
    }
    if (run.interactive()) {
        count_text(fields.str1, N);
        count_text(fields.str2, n);
        count_text(fields.str3, n0);
        count_text(fields.str4, n1);
        real_text(fields.str5, ProportionOfOnes, SigDig);
    }
    real_text(fields.str6, TailEndProbability, 3);
    fields.ta_pr = TailEndProbability;

    Report report;
    report.title("FREQUENCY TEST", take_time_stamp(), 14);
    report.datafile(run.infilename(), "\nNumber of bits tested: %10ld", n);
    report.count("\n\nNumber of zeros               = %10ld", "number_of_zeros", n0);
    report.count("\nNumber of ones                = %10ld", "number_of_ones", n1);
    report.real("\nProportion of ones in stream  = %10.3f", "proportion_of_ones", ProportionOfOnes);
    report.real("\n\nTail area probability         = %10.3f", "tail_area_probability",
                TailEndProbability);
    report.close();
    run.finish(report, n, "z", signed_z, TailEndProbability);
}

}  // namespace

void Frequency(int8_t fflag, char* Infilename) {
    frequency_run(run_kind(fflag), Infilename);
}

void desfreq() {
    frequency_run(RunKind::Reference, nullptr);
}

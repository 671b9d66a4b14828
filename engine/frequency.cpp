// The Frequency test and its reference run: the ones among the first n bits
// against n / 2, as a two-sided normal tail probability.
#include "engine/kernels/count_ones.h"
#include "engine/statistics.h"
#include "engine/test_operations.h"
#include "engine/test_run.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {

// Both kinds of run share this path up to the result fields; a reference run then leaves without
// setting ta_pr or writing a report. A failed start, failed opening or ended reading returns
// before any field is written.
void frequency_run(RunKind kind, const char* Infilename) {
    TestRun run(TestId::Frequency, kind, Infilename);
    if (!run.start()) return;
    run.open_windows();
    const int32_t N = state().N;
    if (!run.open_data(N)) return;
    int64_t n1 = 0;
    // The callback adds to n1 block by block, and count_ones takes all 8 bits of each byte it is
    // given.
    run.read_data(0, N,
                  [&](const uint8_t* bytes, std::size_t count) { n1 += count_ones(bytes, count); });
    if (run.end_reading()) return;

    const int32_t n = state().n;
    const int8_t SigDig = 3;
    // With 60 ones in 100 bits the proportion is 0.6, z = 10 * 2 * 0.1 = 2 and the two-sided tail
    // about 0.046.
    const FrequencyStatistics s = frequency_statistics(n1, n);

    run.close_time_window(!run.reference());
    run.count_field(1, N);
    run.count_field(2, n);
    run.count_field(3, s.zeros);
    run.count_field(4, s.ones);
    run.real_field(5, s.proportion, SigDig);
    run.real_field(6, s.probability, 3, Written::EveryRun);
    if (run.reference()) return;
    fields().ta_pr = s.probability;

    Report report;
    report.title("FREQUENCY TEST", take_time_stamp(), 14);
    report.datafile(run.infilename(), "\nNumber of bits tested: %10ld", n);
    report.count("\n\nNumber of zeros               = %10ld", "number_of_zeros", s.zeros);
    report.count("\nNumber of ones                = %10ld", "number_of_ones", s.ones);
    report.real("\nProportion of ones in stream  = %10.3f", "proportion_of_ones", s.proportion);
    report.real("\n\nTail area probability         = %10.3f", "tail_area_probability",
                s.probability);
    report.close();
    run.finish(report, n, "z", s.z, s.probability);
}

}  // namespace

void Frequency(int8_t fflag, char* Infilename) {
    frequency_run(run_kind(fflag), Infilename);
}

// The null name is not needed for a report, because a reference run returns before the datafile
// line.
void desfreq() {
    frequency_run(RunKind::Reference, nullptr);
}

}  // namespace quarvel

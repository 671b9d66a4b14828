// The Binary Derivative test and its reference run: the frequency test on
// the stream and on its first two binary derivatives.
#include "engine/kernels/derivatives.h"
#include "engine/statistics.h"
#include "engine/test_operations.h"
#include "engine/test_run.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {

void binderiv_run(RunKind kind, const char* Infilename) {
    if (kind != RunKind::Reference)
        for (int i = 0; i <= 7; ++i) state().mask[7 - i] = static_cast<uint8_t>(1 << i);
    TestRun run(TestId::BinaryDerivative, kind, Infilename);
    if (!run.start()) return;
    run.open_windows();
    const int32_t N = state().N;
    // A user run stops quietly at the end of the file; a reference run needs
    // all N bytes of des.dat.
    if (!run.open_data(run.reference() ? N : 0)) return;
    DerivativeCounts counts;
    auto consume = [&](const uint8_t* bytes, std::size_t count) {
        count_derivatives(counts, bytes, count);
    };
    // A user run takes the first byte apart, before any poll, whatever N is.
    int64_t from = 0;
    if (run.user_run()) {
        std::span<const uint8_t> first = run.reader().next(1);
        consume(first.data(), first.size());
        from = 1;
    }
    run.read_data(from, N, consume);
    if (run.end_reading()) return;

    const int32_t n = state().n;
    const int8_t SigDig = 3;
    const BinaryDerivativeStatistics s = binary_derivative_statistics(counts.ones, n);
    const float* pp = s.proportion;
    const float* Pz = s.probability;

    run.close_time_window();
    run.count_field(1, N);
    run.count_field(2, n);
    run.real_field(3, pp[0], SigDig);
    run.real_field(4, Pz[0], SigDig);
    run.real_field(5, pp[1], SigDig);
    run.real_field(6, Pz[1], SigDig, Written::EveryRun);
    run.real_field(7, pp[2], SigDig);
    run.real_field(8, Pz[2], SigDig);
    run.count_field(11, s.ones[1]);
    if (run.reference()) return;
    fields().ta_pr = Pz[1];

    Report report;
    report.title("BINARY DERIVATIVE TEST", take_time_stamp(), 22);
    report.datafile(run.infilename(), "\nNumber of bits tested: %10ld", n);
    report.text("\n\n                  Proportion       Tail Area");
    report.text("\n                   of ONES        Probability");
    static const char* const kRows[3][3] = {
        {"\n\nString:        %10.3f", "string_proportion_of_ones", "string_tail_area_probability"},
        {"\nDerivative 1:  %10.3f", "derivative_1_proportion_of_ones",
         "derivative_1_tail_area_probability"},
        {"\nDerivative 2:  %10.3f", "derivative_2_proportion_of_ones",
         "derivative_2_tail_area_probability"},
    };
    for (int d = 0; d < 3; ++d) {
        report.real(kRows[d][0], kRows[d][1], pp[d]);
        report.real("       %10.3f", kRows[d][2], Pz[d]);
    }
    report.close();
    run.finish(report, n, "z_derivative_1", s.z[1], Pz[1]);
}

}  // namespace

void Binderiv(int8_t fflag, char* Infilename) {
    binderiv_run(run_kind(fflag), Infilename);
}

// The name can be null because a reference run returns before the report asks for it.
void desbindv() {
    binderiv_run(RunKind::Reference, nullptr);
}

}  // namespace quarvel

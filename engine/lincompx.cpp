// The Linear Complexity test and its reference run: the linear complexity
// profile of the stream by Berlekamp-Massey, judged by its final complexity,
// its number of jumps and, with more than 9 jumps, the jump heights.
#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/chi_square.h"
#include "engine/complexity_bits.h"
#include "engine/kernels/linear_complexity.h"
#include "engine/statistics.h"
#include "engine/test_operations.h"
#include "engine/test_run.h"
#include "platform/pacing.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {

// The host refused memory the test was counted to fit in (a limit on the
// process): the run cannot be made, in one line.
void refuse_for_memory(int32_t n) {
    TestRun::refuse("Not enough memory for the Linear Complexity test of " + std::to_string(n) +
                    " bits: the test cannot be run\n");
}

// Sizes the buffer to N bytes. A failed allocation is refused here, with N turned back into bits
// for the message, so on false the caller only has to end the reading and return.
bool allocated(std::vector<uint8_t>& bytes, int32_t N) {
    try {
        bytes.resize(static_cast<std::size_t>(N));
        return true;
    } catch (const std::bad_alloc&) {
        refuse_for_memory(8 * N);
        return false;
    }
}

// Sizes the run in state(), lowers it to what memory allows, reads all the bytes before the
// profile starts, then writes the statistics to the fields. Only a user run goes on to the report.
void lincompx_run(RunKind kind, const char* Infilename) {
    TestRun run(TestId::LinearComplexity, kind, Infilename);
    quarvel::TestScreens& screens = run.screens();
    const int8_t SigDig = 4;
    // Cleared before start, so a user run that ends early does not keep the 1 of an earlier run
    // with more than 9 jumps.
    if (run.user_run()) fields().Fgt9 = 0;
    if (!run.start()) return;
    state().n = requested_bits(96);
    // Whole bytes only: a request of 1003 bits gives N = 125 and n = 1000.
    state().N = state().n / 8;
    state().n = state().N * 8;
    run.open_windows();
    if (!run.open_data(0)) return;
    int32_t fit = bits_that_fit(TestId::LinearComplexity, state().n);
    if (fit < state().n) {
        if (!too_little_memory(fit)) {
            state().n = fit;
            if (run.user_run()) screens.memorylimitationmessage(run.interactive() ? 0 : 1);
        }
    } else if (run.interactive()) {
        screens.testmessage();
    }
    // n may just have been lowered to fit, so both are rounded to whole bytes again before the
    // sizes are fixed.
    state().N = state().n / 8;
    state().n = state().N * 8;
    if (TestRun::stopped()) {
        run.end_reading();
        return;
    }
    const int32_t N = state().N;
    const int32_t n = state().n;
    std::vector<uint8_t> bytes;
    if (!allocated(bytes, N)) {
        run.end_reading();
        return;
    }
    int32_t NSS = 0;
    // A piece may be shorter than asked for, so the loop asks again for what is left: with N =
    // 1000 and a first piece of 600 bytes, NSS is 4800 and the next request is for 400. An empty
    // piece ends it early.
    while (NSS < 8 * N) {
        std::span<const uint8_t> piece = run.reader().next(static_cast<std::size_t>(N - NSS / 8));
        if (piece.empty()) break;
        std::copy(piece.begin(), piece.end(), bytes.begin() + NSS / 8);
        NSS += 8 * static_cast<int32_t>(piece.size());
    }
    // Short data is no refusal in a reference run: it sets desmissing and closes the time window.
    // Both kinds must still end the reading.
    if (NSS < n) {
        if (run.reference()) {
            state().desmissing = 1;
            run.close_time_window(false);
            run.end_reading();
        } else {
            TestRun::refuse_short_data();
            run.end_reading();
        }
        return;
    }

    // The profile, polling every 100 bits before the bit is taken, and with
    // the window served whenever no bit came since (long products).
    const int32_t ndiv10 = n / 10;
    // The test on ndiv10 guards the divisions and remainders by it below, which are reached only
    // when bar is true.
    const bool bar = N >= 100 && ndiv10 > 0;
    int32_t polled = 0;  // bits whose bar step and poll are done
    // Returns false to stop the profile. The target is bits + 1, capped at n: with bits = 99 it is
    // 100, so the poll due at 100 comes before that bit is taken. A repeated call with the same
    // bits finds polled already there and only serves the window and the keyboard.
    const auto progress = [&](int32_t bits) {
        if (polled >= std::min(bits + 1, n)) {
            serve_window();
            return !poll_keyboard();
        }
        for (const int32_t until = std::min(bits + 1, n); polled < until;) {
            // The first multiple of `every` beyond polled, but not past until: from 250 in
            // hundreds it is 300, or 280 if until is 280. The product is taken in 64 bits because
            // it can pass the int32_t range near the largest n.
            const auto next = [&](int32_t every) {
                return static_cast<int32_t>(
                    std::min<int64_t>(until, (polled / every + 1) * int64_t{every}));
            };
            // Goes to the nearer of the next poll and the next bar step, so a call that advances
            // many bits skips neither. For n = 1232, ndiv10 is 123 and the stops are 100, 123,
            // 200, 246 and so on.
            const int32_t j = std::min(next(100), bar ? next(ndiv10) : until);
            polled = j;
            if (bar && j % ndiv10 == 0) run.progress(j / ndiv10, static_cast<double>(j) / n);
            if (j % 100 == 0 && poll_keyboard()) return false;
        }
        return true;
    };
    std::optional<LinearComplexityResult> profile;
    try {
        profile = quarvel::linear_complexity_profile(bytes.data(), n, progress);
    } catch (const std::bad_alloc&) {
        refuse_for_memory(n);
    }
    bytes = {};
    // end_reading stands first so that it runs even when the profile is empty.
    if (run.end_reading() || !profile) return;
    const LinearComplexityStatistics s = linear_complexity_statistics(*profile, n, NSS);
    if (run.user_run()) fields().ta_pr = s.complexity_probability;
    // The reciprocal of the factor sqrt(81 / 86) by which the statistics scale the distance from n
    // / 2: a complexity of 504 at n = 1000 gives 4 * 0.970 = 3.88.
    if (run.interactive() || run.reference()) fields().omegaspecific = std::sqrt(86.0 / 81.0);
    run.count_field(1, N);
    run.count_field(2, n);
    run.count_field(3, s.complexity);
    run.real_field(4, s.complexity_z, SigDig);
    run.real_field(5, s.complexity_probability, 3);
    if (s.heights_tested && run.user_run()) fields().Fgt9 = 1;
    run.close_time_window(!run.reference());
    // With 9 jumps or fewer there is no height statistic, and fields 6 and 7 are not written here.
    // Ten jumps are halved to 5 and then 2.5, which makes two height classes and one degree of
    // freedom.
    if (s.heights_tested) {
        chi_square(run.reference() ? chisqr66 : chisqr6, static_cast<float>(s.degrees), s.chi);
        run.count_field(6, s.jumps);
        run.real_field(7, s.chi, SigDig, Written::EveryRun);
    }
    // For 1000 bits the mean is 250 jumps and the deviation sqrt(125), about 11.18.
    fields().muspecific1 = s.mu;
    fields().omegaspecific1 = s.sigma;
    run.count_field(9, s.jumps, Written::EveryRun);
    run.real_field(10, s.jumps_probability, 3, Written::EveryRun);
    run.real_field(11, std::fabs(s.jumps_z), 3, Written::EveryRun);
    if (run.reference()) return;
    // Replaces the complexity's probability stored above: the jumps give the test's headline
    // result.
    fields().ta_pr = s.jumps_probability;

    Report report;
    report.title("LINEAR COMPLEXITY TEST", take_time_stamp(), 24, 2);
    report.datafile(run.infilename(), "\nNumber of bits tested: %10ld", NSS);
    report.count("\n\nLinear Complexity of stream                     = %10ld", "linear_complexity",
                 s.complexity);
    report.real("\nStandardised value of linear complexity         = %10.3f",
                "standardised_value_of_linear_complexity", s.complexity_z);
    report.real("\n\nSignificance probability of Linear Complexity   = %10.3f",
                "significance_probability_of_linear_complexity", s.complexity_probability);
    report.heading("\n\n\nLINEAR COMPLEXITY PROFILE - NUMBER OF JUMPS", 43);
    report.count("\n\nNumber of jumps                             = %10ld", "number_of_jumps",
                 s.jumps);
    report.real("\n\nStandardised value of number of jumps       = %10.3f",
                "standardised_value_of_number_of_jumps", std::fabs(s.jumps_z));
    report.real("\n\nSignificance probability of number of jumps = %10.3f",
                "significance_probability_of_number_of_jumps", s.jumps_probability);
    // The tail area printed here is the chiprob field, so chi_square must have run for these
    // heights first.
    if (s.heights_tested) {
        report.heading("\n\n\nLINEAR COMPLEXITY PROFILE-JUMPS SIZE", 36);
        report.real("\n\nChi statistic             = %10.3f", "chi_statistic", s.chi);
        report.count("\n\nDegrees of freedom        = %10ld", "degrees_of_freedom", s.degrees);
        report.real("\n\nTail area probability     = %10.3f", "tail_area_probability",
                    fields().chiprob);
    }
    report.close();
    // Passes on the signed value, whereas the report line shows its magnitude.
    run.finish(report, NSS, "z_number_of_jumps", s.jumps_z, s.jumps_probability);
}

}  // namespace

void Lincompx(int8_t fflag, char* Infilename) {
    lincompx_run(run_kind(fflag), Infilename);
}

void deslncx() {
    lincompx_run(RunKind::Reference, nullptr);
}

}  // namespace quarvel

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
#include "engine/jump_count.h"
#include "engine/kernels/linear_complexity.h"
#include "engine/normal.h"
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

bool allocated(std::vector<uint8_t>& bytes, int32_t N) {
    try {
        bytes.resize(static_cast<std::size_t>(N));
        return true;
    } catch (const std::bad_alloc&) {
        refuse_for_memory(8 * N);
        return false;
    }
}

void lincompx_run(RunKind kind, const char* Infilename) {
    TestRun run(TestId::LinearComplexity, kind, Infilename);
    quarvel::TestScreens& screens = run.screens();
    const int8_t SigDig = 4;
    if (run.user_run()) fields.Fgt9 = 0;
    if (!run.start()) return;
    state.n = requested_bits(96);
    state.N = state.n / 8;
    state.n = state.N * 8;
    run.open_windows();
    if (!run.open_data(0)) return;
    int32_t fit = bits_that_fit(TestId::LinearComplexity, state.n);
    if (fit < state.n) {
        if (!too_little_memory(fit)) {
            state.n = fit;
            if (run.user_run()) screens.memorylimitationmessage(run.interactive() ? 0 : 1);
        }
    } else if (run.interactive()) {
        screens.testmessage();
    }
    state.N = state.n / 8;
    state.n = state.N * 8;
    if (TestRun::stopped()) {
        run.end_reading();
        return;
    }
    const int32_t N = state.N;
    const int32_t n = state.n;
    std::vector<uint8_t> bytes;
    if (!allocated(bytes, N)) {
        run.end_reading();
        return;
    }
    int32_t NSS = 0;
    while (NSS < 8 * N) {
        std::span<const uint8_t> piece = run.reader().next(static_cast<std::size_t>(N - NSS / 8));
        if (piece.empty()) break;
        std::copy(piece.begin(), piece.end(), bytes.begin() + NSS / 8);
        NSS += 8 * static_cast<int32_t>(piece.size());
    }
    if (NSS < n) {
        if (run.reference()) {
            state.desmissing = 1;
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
    const bool bar = N >= 100 && ndiv10 > 0;
    int32_t polled = 0;  // bits whose bar step and poll are done
    const auto progress = [&](int32_t bits) {
        if (polled >= std::min(bits + 1, n)) {
            serve_window();
            return !poll_keyboard();
        }
        for (const int32_t until = std::min(bits + 1, n); polled < until;) {
            const auto next = [&](int32_t every) {
                return static_cast<int32_t>(
                    std::min<int64_t>(until, (polled / every + 1) * int64_t{every}));
            };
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
    if (run.end_reading() || !profile) return;
    const int32_t ir = profile->complexity;
    const int32_t F = profile->jumps;
    std::array<int32_t, 21> Freq = profile->heights;

    // The linear complexity against n / 2, as the lower tail.
    float z = (ir - n / 2) * std::sqrt(81.0 / 86.0);
    const float zz = z;
    float Pr;
    normal(z, Pr);
    if (zz > 0) Pr = 1 - Pr;
    z = std::fabs(z);
    const float complexity_z = z, complexity_Pr = Pr;
    if (run.user_run()) fields.ta_pr = Pr;
    if (run.interactive() || run.reference()) fields.omegaspecific = std::sqrt(86.0 / 81.0);
    run.count_field(1, N);
    run.count_field(2, n);
    run.count_field(3, ir);
    run.real_field(4, z, SigDig);
    run.real_field(5, Pr, 3);

    // The jump heights against the geometric law, with more than 9 jumps.
    float Chi = 0;
    int32_t DegF = 0;
    if (F > 9) {
        if (run.user_run()) fields.Fgt9 = 1;
        int32_t Count = 0;
        for (float S = F; S >= 5 || Count == 0;) {
            S = S / 2;
            ++Count;
        }
        if (Count > 20) Count = 20;  // heights above 20 are counted at 20
        for (int h = Count + 1; h <= 20; ++h) Freq[Count] += Freq[h];
        for (int h = 1; h <= Count; ++h) {
            float Prob = std::ldexp(1.0f, -(h < Count ? h : Count - 1));
            float Num = Freq[h] - F * Prob;
            Chi += Num * Num / (F * Prob);
        }
        DegF = Count - 1;
    }
    run.close_time_window(!run.reference());
    if (F > 9) {
        chi_square(run.reference() ? chisqr66 : chisqr6, static_cast<float>(DegF), Chi);
        run.count_field(6, F);
        run.real_field(7, Chi, SigDig, Written::EveryRun);
    }

    // The number of jumps against n / 4.
    const double mu = NSS / 4;
    const double variance = NSS / 8;
    const double sigma = std::sqrt(variance);
    z = (F - mu) / sigma;
    const float jumps_signed_z = z;
    // The count is an integer whose law at short lengths is far from normal:
    // its probability comes from the exact law of the jumps of a random
    // stream's profile.
    Pr = jump_count_probability(NSS, F);
    z = std::fabs(z);
    fields.muspecific1 = mu;
    fields.omegaspecific1 = sigma;
    run.count_field(9, F, Written::EveryRun);
    run.real_field(10, Pr, 3, Written::EveryRun);
    run.real_field(11, z, 3, Written::EveryRun);
    if (run.reference()) return;
    fields.ta_pr = Pr;

    Report report;
    report.title("LINEAR COMPLEXITY TEST", take_time_stamp(), 24, 2);
    report.datafile(run.infilename(), "\nNumber of bits tested: %10ld", NSS);
    report.count("\n\nLinear Complexity of stream                     = %10ld", "linear_complexity",
                 ir);
    report.real("\nStandardised value of linear complexity         = %10.3f",
                "standardised_value_of_linear_complexity", complexity_z);
    report.real("\n\nSignificance probability of Linear Complexity   = %10.3f",
                "significance_probability_of_linear_complexity", complexity_Pr);
    report.heading("\n\n\nLINEAR COMPLEXITY PROFILE - NUMBER OF JUMPS", 43);
    report.count("\n\nNumber of jumps                             = %10ld", "number_of_jumps", F);
    report.real("\n\nStandardised value of number of jumps       = %10.3f",
                "standardised_value_of_number_of_jumps", z);
    report.real("\n\nSignificance probability of number of jumps = %10.3f",
                "significance_probability_of_number_of_jumps", Pr);
    if (F > 9) {
        report.heading("\n\n\nLINEAR COMPLEXITY PROFILE-JUMPS SIZE", 36);
        report.real("\n\nChi statistic             = %10.3f", "chi_statistic", Chi);
        report.count("\n\nDegrees of freedom        = %10ld", "degrees_of_freedom", DegF);
        report.real("\n\nTail area probability     = %10.3f", "tail_area_probability",
                    fields.chiprob);
    }
    report.close();
    run.finish(report, NSS, "z_number_of_jumps", jumps_signed_z, Pr);
}

}  // namespace

void Lincompx(int8_t fflag, char* Infilename) {
    lincompx_run(run_kind(fflag), Infilename);
}

void deslncx() {
    lincompx_run(RunKind::Reference, nullptr);
}

}  // namespace quarvel

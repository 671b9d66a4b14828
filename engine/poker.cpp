// The Poker test and its reference run: the stream cut into hands of m bits,
// the counts of the 2^m hand values against the uniform distribution.
#include <string>

#include "engine/chi_square.h"
#include "engine/kernels/poker_hands.h"
#include "engine/statistics.h"
#include "engine/test_operations.h"
#include "engine/test_run.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {

void poker_run(RunKind kind, const char* Infilename) {
    TestRun run(TestId::Poker, kind, Infilename);
    // The answer is held back until a user run's n below 8 has been raised to one whole byte, so
    // state() has n = 8 and N = 1 even if the run goes no further.
    bool go_on = run.start();
    if (run.user_run() && state().n < 8) {
        state().n = 8;
        state().N = 1;
    }
    if (!go_on) return;
    const int m = state().m;
    // The limits keep the 2^m hand values within the 256 counts and the leftover bytes within
    // rest. Refusing before the data is opened leaves no reading to end.
    if (m < 2 || m > 8) {
        TestRun::refuse("The Poker test takes hands of 2 to 8 bits\n");
        return;
    }
    run.open_windows();
    const int32_t N = state().N;
    const int32_t n = state().n;
    if (!run.open_data(N)) return;
    // A group of m bytes holds exactly 8 hands, so no hand crosses a group's end. With N = 1000
    // and m = 3 there are 333 groups and one byte over.
    const int32_t groups = N / m;
    // At least 1, so that bar_steps is not given a step of zero when there are fewer than 10
    // groups.
    int32_t Ndiv10 = groups / 10 == 0 ? 1 : groups / 10;
    const bool bar = N >= 1000;

    PokerTally tally(m);
    // The loop runs over groups of m bytes: the checkpoints are group starts,
    // polls every 125 groups and bar steps every Ndiv10 groups.
    Multiples polls(125 * static_cast<int64_t>(m)), bar_steps(static_cast<int64_t>(Ndiv10) * m);
    // For N = 3000 and m = 3 there are 1000 groups: polls fall every 375 bytes and bar steps every
    // 300, the first of them step 1 at fraction 0.1.
    ReadEnd end = read_bytes(
        run.reader(), 0, static_cast<int64_t>(groups) * m,
        [&](int64_t i) { return bar ? std::min(polls.next(i), bar_steps.next(i)) : polls.next(i); },
        [&](int64_t i) {
            if (polls.next(i) == i && poll_keyboard()) return false;
            const int64_t j = i / m;
            // Position 0 is a multiple too, so j > 0 keeps the start from being shown as a step.
            if (bar && j > 0 && bar_steps.next(i) == i)
                run.progress(static_cast<int32_t>(j / Ndiv10), static_cast<double>(j) / groups);
            return true;
        },
        [&](const uint8_t* bytes, std::size_t count) { tally.add(bytes, count); });
    // The N % m bytes after the last whole group, at most 7, are gathered only if the main loop
    // completed. They may come in several pieces.
    if (end == ReadEnd::Complete) {
        const int32_t r = N % m;
        uint8_t rest[8];
        std::size_t got = 0;
        while (got < static_cast<std::size_t>(r)) {
            std::span<const uint8_t> piece = run.reader().next(r - got);
            if (piece.empty()) break;
            std::copy(piece.begin(), piece.end(), rest + got);
            got += piece.size();
        }
        tally.add_remainder(rest, got);
    }
    if (run.end_reading()) return;

    // For m = 2 and counts 30, 20, 25, 25 the squares sum to 2550, so chi-square is 4 * 2550 / 100
    // - 100 = 2 with 3 degrees of freedom.
    const PokerStatistics s = poker_statistics(tally.counts(), m);

    run.close_time_window();
    run.count_field(1, N);
    run.count_field(2, n);
    run.real_field(3, s.chi_square, 3, Written::EveryRun);
    if (run.reference()) {
        reference_chi_square(chisqr33, s.degrees, s.chi_square);
        return;
    }
    chi_square(chisqr3, s.degrees, s.chi_square);
    // chiprob must be read after the chi_square call above, for this statistic.
    fields().ta_pr = fields().chiprob;

    Report report;
    report.title("POKER TEST", take_time_stamp(), 10);
    report.datafile(run.infilename(), "\nNumber of bits tested: %10ld", n);
    report.integer("\nSize of hand tested:   %10d", "size_of_hand_tested", m);
    report.text("\n");
    // The frequencies join both the text and the outcome's values only under this setting: m = 3
    // adds freq_0 to freq_7.
    if (state().INCLUDE_OUR_NOTES)
        for (int v = 0; v < s.categories; ++v) {
            report.text("\nFreq[" + std::to_string(v) + "] = ");
            report.count("%ld", "freq_" + std::to_string(v), s.counts[v]);
        }
    report.real("\n\nChi-Squared Value for Poker Test  = %10.0f", "chi_squared_value",
                s.chi_square);
    report.real("\n\nDegrees of freedom                = %10.0f", "degrees_of_freedom", s.degrees);
    report.real("\nSignificance probability          = %10.3f", "significance_probability",
                fields().chiprob);
    report.close();
    run.finish(report, n, "chi_square", s.chi_square, fields().chiprob);
}

}  // namespace

void Poker(int8_t fflag, char* Infilename) {
    poker_run(run_kind(fflag), Infilename);
}

void despoker() {
    poker_run(RunKind::Reference, nullptr);
}

}  // namespace quarvel

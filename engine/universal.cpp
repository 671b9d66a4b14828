// The Universal test and its reference run: Maurer's universal statistic
// over every whole block of L bits of the file, standardised and turned into
// a two-sided normal tail probability.
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/kernels/universal_statistic.h"
#include "engine/run_parameters.h"
#include "engine/statistics.h"
#include "engine/test_operations.h"
#include "engine/test_run.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {

// The byte indices x >= 0 of a chunk with a * x + b = 0 (mod m), for a
// fixed a and m and each chunk's b, met in increasing order of x.
class Congruence {
  public:
    Congruence(int64_t a, int64_t m) : g_(std::gcd(a, m)), period_(m / g_), m_(m) {
        // The inverse of a / g modulo m / g (coprime), by the extended Euclidean algorithm.
        int64_t r0 = period_, r1 = (a / g_) % period_, t0 = 0, t1 = 1;
        while (r1 != 0) {
            int64_t q = r0 / r1;
            r0 = std::exchange(r1, r0 - q * r1);
            t0 = std::exchange(t1, t0 - q * t1);
        }
        inverse_ = (t0 % period_ + period_) % period_;
    }
    // Starts the indices of a chunk with the given b.
    void start(int64_t b) {
        const int64_t target = ((-b) % m_ + m_) % m_;
        at_ = target % g_ != 0
                  ? kNoCheckpoint
                  : static_cast<int64_t>((static_cast<__int128>(target / g_) * inverse_) % period_);
    }
    // The first index >= x; x never decreases within a chunk.
    int64_t next(int64_t x) {
        while (at_ < x) at_ += period_;
        return at_;
    }

  private:
    int64_t g_, period_, m_, inverse_ = 0;
    int64_t at_ = kNoCheckpoint;
};

void universal_run(RunKind kind, const char* Infilename) {
    TestRun run(TestId::Universal, kind, Infilename);
    if (!run.start()) return;
    run.open_windows();
    if (!run.open_data(0)) return;
    const int16_t L = state().blocksize;
    // A user run is sized by the file it reads, a reference run by the user's file.
    const int64_t length = run.reference() ? state().filesize : run.data_length();
    const int32_t Q = universal_initialization_blocks(L);
    const int64_t K = L >= 1 ? 8 * length / L - Q : 0;
    const bool known = L >= kSmallestBlock && L <= kLargestKnownBlock;
    if (!known || K < 1) {
        TestRun::refuse(
            "The Universal test needs a block length of 3 to 16 and a file of at least " +
            std::to_string(universal_minimum_bytes(known ? L : kSmallestBlock)) + " bytes\n");
        run.end_reading();
        return;
    }
    const int64_t used_bytes = ((Q + K) * L + 7) / 8;
    if (run.reference() && run.data_length() < used_bytes) {
        run.close_data();
        state().desmissing = 1;
        run.close_time_window(false);
        run.close_message_window();
        return;
    }
    if (run.user_run()) run.open_report_early();
    int32_t nochardiv10 = static_cast<int32_t>((Q + K) * L / 8 / 10);
    if (nochardiv10 == 0) nochardiv10 = 1;

    UniversalScan scan(L);
    const int64_t chunk = static_cast<int64_t>(Q) * L / 8;
    std::vector<uint8_t> arrayname(static_cast<std::size_t>(chunk));
    bool stopped = false;
    // Before each byte NN of a chunk: the keyboard when (P + NN) mod 125 is
    // 0, the bar when (P + step NN) mod nochardiv10 is 0, with step 1 and
    // P = 0 while initializing and step 3 while testing.
    Congruence polls(1, 125), initial_bars(1, nochardiv10), testing_bars(3, nochardiv10);
    for (int64_t P = 0; P < Q + K && !stopped; P += Q) {
        const bool initializing = P == 0;
        const int64_t blocks = std::min<int64_t>(Q, Q + K - P);
        const int64_t bytes = initializing ? chunk : (blocks * L + 7) / 8;
        const int64_t step = initializing ? 1 : 3;
        Congruence& bars = initializing ? initial_bars : testing_bars;
        polls.start(P);
        bars.start(P);
        std::size_t filled = 0;
        ReadEnd end = read_bytes(
            run.reader(), 0, bytes,
            [&](int64_t NN) { return std::min(polls.next(NN), bars.next(NN)); },
            [&](int64_t NN) {
                if (polls.next(NN) == NN && poll_keyboard()) return false;
                if (bars.next(NN) == NN) {
                    const int64_t at = P + step * NN;
                    run.progress(static_cast<int32_t>(at / nochardiv10 + 1),
                                 static_cast<double>(P * L / 8 + NN) / (used_bytes));
                }
                return true;
            },
            [&](const uint8_t* piece, std::size_t count) {
                std::copy(piece, piece + count, arrayname.begin() + filled);
                filled += count;
            });
        if (end != ReadEnd::Complete) {
            stopped = true;
            if (end == ReadEnd::EndOfFile) TestRun::refuse_short_data();
        } else if (initializing) {
            scan.initialize(arrayname.data(), 0, Q);
        } else {
            scan.test(arrayname.data(), P, blocks);
        }
    }
    arrayname = {};
    run.close_data();
    run.close_message_window();
    if (stopped || TestRun::stopped()) {
        run.close_time_window(false);
        run.close_report_unwritten();
        return;
    }

    const UniversalStatistics s = universal_statistics(L, K, scan.sum());
    state().n = s.bits;
    fields().muspecific = s.expected;
    fields().omegaspecific = s.spread;
    run.close_time_window();

    const int32_t n = state().n;
    run.count_field(2, n);
    run.count_field(3, L);
    run.count_field(4, s.initialization_blocks);
    run.count_field(5, s.testing_blocks);
    run.real_field(6, s.statistic, 4);
    run.real_field(7, s.z, 3);
    run.real_field(8, s.probability, 3, Written::EveryRun);
    if (run.reference()) return;
    fields().ta_pr = s.probability;

    Report report;
    report.title("UNIVERSAL TEST", take_time_stamp(), 14);
    report.datafile(run.infilename(), "\nNumber of bits tested: %10ld", n);
    report.integer("\n\nBlock Length               = %10d", "block_length", L);
    report.count("\nInitialization Blocks      = %10ld", "initialization_blocks",
                 s.initialization_blocks);
    report.count("\nTesting Blocks             = %10ld", "testing_blocks",
                 static_cast<long>(s.testing_blocks));
    report.real("\nUniversal Test Statistic   = %10.3f", "universal_test_statistic", s.statistic);
    report.real("\n\nTail area probability      = %10.3f", "tail_area_probability", s.probability);
    report.close();
    run.finish(report, n, "universal_test_statistic", s.statistic, s.probability);
}

}  // namespace

void universal(int8_t fflag, char* Infilename) {
    universal_run(run_kind(fflag), Infilename);
}

void desuni() {
    universal_run(RunKind::Reference, nullptr);
}

}  // namespace quarvel

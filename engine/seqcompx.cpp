// The Sequence Complexity test and its reference run: the number of phrases
// of the stream's Lempel-Ziv type parse, beside the threshold n / log2 n and
// the expected count. There is no tail probability.
#include <cmath>
#include <vector>

#include "engine/complexity_bits.h"
#include "engine/kernels/sequence_complexity.h"
#include "engine/statistics.h"
#include "engine/test_operations.h"
#include "engine/test_run.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

namespace {
constexpr int kEmptyFill = 0, kSolidFill = 1;

// Reads the first N bytes of the open data file; false when it ends sooner.
bool read_stream(TestRun& run, int32_t N, std::vector<uint8_t>& bytes) {
    bytes.resize(static_cast<std::size_t>(N));
    std::size_t got = 0;
    // The reader may hand over fewer bytes than asked for, so this repeats until the buffer is
    // full; an empty piece means the stream has ended.
    while (got < bytes.size()) {
        std::span<const uint8_t> piece = run.reader().next(bytes.size() - got);
        if (piece.empty()) return false;
        std::copy(piece.begin(), piece.end(), bytes.begin() + static_cast<std::ptrdiff_t>(got));
        got += piece.size();
    }
    return true;
}

// Loads the whole stream into memory, parses it phrase by phrase and shows the figures. A user run
// first settles n from the request and the memory limit and ends with a report; the reference run
// takes N and n from the state as they stand and stops after its fields. Once the data file is
// open, each way out passes through end_reading.
void seqcompx_run(RunKind kind, const char* Infilename) {
    TestRun run(TestId::SequenceComplexity, kind, Infilename);
    quarvel::TestScreens& screens = run.screens();
    const bool pretty = state().prettycolors == 1;
    if (!run.start()) return;
    if (run.reference()) {
        run.open_windows();
    } else {
        state().n = requested_bits(100);
        run.open_message_window();
    }
    if (!run.open_data(run.reference() ? state().N : 0)) return;
    if (run.user_run()) {
        int32_t fit = bits_that_fit(TestId::SequenceComplexity, state().n);
        if (fit < state().n) {
            // Only when too_little_memory returns false is n lowered to what fits; otherwise n
            // stays as it is and the stop check below comes before any reading.
            if (!too_little_memory(fit)) {
                state().n = fit;
                screens.memorylimitationmessage(run.interactive() ? 0 : 1);
            }
        } else if (run.interactive()) {
            screens.testmessage();
        }
        if (TestRun::stopped()) {
            if (pretty) screens.use_fill(kEmptyFill, 0);
            run.end_reading();
            return;
        }
        screens.use_text_size(3, 2, 3, 2);
        run.open_time_window();
        screens.use_colour(15);
        // Cuts n to whole bytes, because read_stream loads N bytes and the parser must not go past
        // them: 1003 bits become N = 125 and n = 1000.
        state().N = state().n / 8;
        state().n = state().N * 8;
    }
    const int32_t N = state().N;
    const int32_t n = state().n;
    std::vector<uint8_t> bytes;
    if (!read_stream(run, N, bytes)) {
        TestRun::refuse_short_data();
        run.end_reading();
        return;
    }

    const float Sig_No = sequence_complexity_threshold(n);
    // Phrases per progress step, a tenth of the threshold: n = 1024 gives 1024 / 10 = 102.4, so a
    // step comes every 10 phrases.
    const int32_t Sig_Nodiv10 = static_cast<int32_t>(std::floor(Sig_No / 10));
    if (pretty && run.user_run()) screens.use_fill(kSolidFill, 4);
    if (run.interactive()) run.progress(1, 0);
    // The second condition also keeps the remainder and the division by Sig_Nodiv10 in the loop
    // from dividing by zero.
    const bool bar = N >= 100 && Sig_Nodiv10 > 0;

    SequenceComplexityParser parser(bytes.data(), n);
    while (parser.begin_phrase()) {
        const int32_t count = parser.count();
        // The reference run looks at the keyboard by phrase start, the test
        // every 10 phrases.
        bool poll = run.reference() ? parser.phrase_start() % 100 == 0 : count % 10 == 0;
        // Leaves the current phrase unfinished; the result of end_reading below then decides
        // whether any figures are shown.
        if (poll && poll_keyboard()) break;
        // With a step of 10, phrase 50 reports step 5. The step follows the phrase count, but the
        // fraction follows the position in the stream, capped at 1.
        if (bar && count % Sig_Nodiv10 == 0)
            run.progress(count / Sig_Nodiv10,
                         std::min(1.0, static_cast<double>(parser.phrase_start()) / n));
        parser.finish_phrase();
    }
    // The parser was given a pointer into these bytes, so no further phrase may be parsed from
    // here on.
    bytes = {};
    const bool stopped = run.end_reading();
    if (pretty && run.user_run()) screens.use_fill(kEmptyFill, 0);
    if (stopped) return;
    const SequenceComplexityStatistics s = sequence_complexity_statistics(parser.result(), n);

    run.close_time_window();
    run.count_field(1, N);
    run.count_field(2, n);
    run.count_field(3, s.count, Written::EveryRun);
    // The threshold taken down to a whole number: a count is above it exactly
    // when it is above that number.
    run.count_field(4, static_cast<int64_t>(std::floor(s.threshold)));
    // The fields above are shared by both kinds of run; the expected count, cx_count and the
    // report belong to the user run alone.
    if (run.reference()) return;
    fields().avglc = s.expected;
    run.count_field(6, s.expected, Written::InteractiveOnly);
    fields().cx_count = s.count;

    Report report;
    report.title("SEQUENCE COMPLEXITY TEST", take_time_stamp(), 24);
    report.datafile(run.infilename(), "\nNumber of bits test: %10ld", n);
    report.count("\n\nSequence Complexity for stream             = %10ld", "sequence_complexity",
                 s.count);
    report.real("\nThreshold value for sequence complexity    = %12.1f", "threshold_value",
                s.threshold);
    report.count("\nExpected value for sequence complexity     = %10ld", "expected_value",
                 s.expected);
    report.close();
    run.finish(report, n, "sequence_complexity", s.count, std::nullopt, s.threshold);
}

}  // namespace

// Refreshes the expected count alone, without a parse; state().n must already hold the length in
// bits.
void averagelc() {
    fields().avglc = expected_sequence_complexity(state().n);
}

void Seqcompx(int8_t fflag, char* Infilename) {
    seqcompx_run(run_kind(fflag), Infilename);
}

// Needs no file name, since the reference run returns before the report that would print one.
void dessqcx() {
    seqcompx_run(RunKind::Reference, nullptr);
}

}  // namespace quarvel

// The calls a test run makes on its screens, bar steps included, for each
// test and each kind of run: a window opened out of order, a missing or
// moved bar step, or a dialog in a fast-track run fails here.
#include <string>
#include <vector>

#include "engine/kernels/linear_complexity.h"
#include "engine/kernels/sequence_complexity.h"
#include "engine/test_screens.h"
#include "engine/test_table.h"
#include "tests/engine/engine_fixture.h"

namespace quarvel {

namespace {

// Records each call as a short word; consecutive bar steps k, k+1, ... m as
// "bar k-m".
class RecordingScreens : public quarvel::TestScreens {
  public:
    // Joins the recorded words with " | ". A run that touched no screen gives the empty string,
    // which is what most fast-track rows expect.
    std::string calls() const {
        std::string all;
        for (const std::string& call : calls_) all += (all.empty() ? "" : " | ") + call;
        return all;
    }

    void scrtest(TestId t) override { add("scrtest " + id(t)); }
    void opentestintrowindow(TestId t) override { add("intro " + id(t)); }
    void getspacebarkey() override { add("space"); }
    void closetestintrowindow(TestId t) override { add("/intro " + id(t)); }
    void getdatasize(TestId t) override { add("size " + id(t)); }
    void opentimewindow() override { add("time"); }
    void opentestmessagewindow(TestId t) override { add("message " + id(t)); }
    void closetestmessagewindow() override { add("/message"); }
    void closetimewindow() override { add("/time"); }
    void timedifference() override { add("timed"); }
    void testmessage() override { add("testmessage"); }
    // fflag is an int8_t, which std::to_string takes as an integer, so the word reads "memory 0"
    // and not a raw character. The rows that expect this word carry on to the bar steps after the
    // 1 returned here.
    int memorylimitationmessage(int8_t fflag) override {
        add("memory " + std::to_string(fflag));
        return 1;
    }
    // A step extends the last word only if that word is a bar and the step is one above the step
    // before. Steps 1, 2, 3 give "bar 1", "bar 1-2", "bar 1-3": the text from the '-' on is cut
    // and the new end put in its place. A repeated or skipped step opens a new word, so 1, 1, 2
    // ... 10 reads "bar 1 | bar 1-10".
    void show_progress(TestId, int32_t step) override {
        if (!calls_.empty() && calls_.back().rfind("bar ", 0) == 0 && step == last_step_ + 1) {
            calls_.back() =
                calls_.back().substr(0, calls_.back().find('-')) + "-" + std::to_string(step);
        } else {
            add("bar " + std::to_string(step));
        }
        // Kept on both branches, so the next step is compared with the latest one drawn. A window
        // call in between does not reset it, but then the last word is no bar and the range is
        // broken all the same.
        last_step_ = step;
    }
    void use_fill(int pattern, int colour) override {
        add("fill " + std::to_string(pattern) + " " + std::to_string(colour));
    }
    // Shares its first word with getdatasize; the slash tells them apart, "size 3/2" against "size
    // 5". The last two arguments are not recorded, so a change in them goes unnoticed here.
    void use_text_size(int mx, int dx, int, int) override {
        add("size " + std::to_string(mx) + "/" + std::to_string(dx));
    }
    void use_colour(int colour) override { add("colour " + std::to_string(colour)); }

  private:
    // Tests appear as their enumerator values, so renumbering TestId changes the expected strings
    // in both tables.
    static std::string id(TestId t) { return std::to_string(static_cast<int>(t)); }
    void add(std::string call) { calls_.push_back(std::move(call)); }
    std::vector<std::string> calls_;
    int32_t last_step_ = 0;
};

class ScreenCallsTest : public EngineTest {
  protected:
    // The recorder is installed by address and must outlive each run; being a member of the
    // fixture, it does. The gibibyte of memory keeps the complexity tests from lowering their bit
    // count, so no row of kCases has a "memory" word.
    void SetUp() override {
        EngineTest::SetUp();
        state().prettycolors = 1;
        quarvel::install_test_screens(&screens_);
        set_memory_override(int64_t{1} << 30);
    }
    // Withdraws the recorder while it still exists: screens_ is destroyed with the fixture, after
    // TearDown has returned.
    void TearDown() override {
        quarvel::install_test_screens(nullptr);
        EngineTest::TearDown();
    }
    RecordingScreens screens_;
};

// Interactive and FastTrack are the same operation called with 0 and 1; Reference goes through the
// separate reference entry, which takes no arguments.
enum class Kind { Interactive, FastTrack, Reference };

struct Case {
    TestId test;
    Kind kind;
    // The whole run in one string, compared as a whole: an extra, missing or moved call fails the
    // row.
    const char* calls;
};

// 3030 random bytes; tests 0-6 take 8000 bits (N = 1000, so the bar is drawn),
// Poker hands of 4 bits, the Universal test L = 3 over the whole file.
const Case kCases[] = {
    {TestId::Frequency, Kind::Interactive,
     "scrtest 0 | intro 0 | space | /intro 0 | size 0 | time | message 0 | bar 1-10 | /message | "
     "/time | timed"},
    {TestId::Frequency, Kind::FastTrack, ""},
    {TestId::Frequency, Kind::Reference, "time | message 0 | bar 1-10 | /message | /time"},
    {TestId::BinaryDerivative, Kind::Interactive,
     "scrtest 1 | intro 1 | space | /intro 1 | size 1 | time | message 1 | bar 2-10 | /message | "
     "/time | timed"},
    {TestId::BinaryDerivative, Kind::FastTrack, ""},
    {TestId::BinaryDerivative, Kind::Reference,
     "time | message 1 | bar 1-10 | /message | /time | timed"},
    {TestId::ChangePoint, Kind::Interactive,
     "scrtest 2 | intro 2 | space | /intro 2 | size 2 | time | message 2 | bar 1-10 | /message | "
     "/time | timed"},
    {TestId::ChangePoint, Kind::FastTrack, ""},
    {TestId::ChangePoint, Kind::Reference,
     "time | message 2 | bar 1-10 | /message | /time | timed"},
    {TestId::Poker, Kind::Interactive,
     "scrtest 3 | intro 3 | space | /intro 3 | size 3 | time | message 3 | bar 1-9 | /message | "
     "/time | timed"},
    {TestId::Poker, Kind::FastTrack, ""},
    {TestId::Poker, Kind::Reference, "time | message 3 | bar 1-9 | /message | /time | timed"},
    {TestId::Runs, Kind::Interactive,
     "scrtest 4 | intro 4 | space | /intro 4 | size 4 | time | message 4 | bar 1-10 | /message | "
     "/time | timed"},
    {TestId::Runs, Kind::FastTrack, ""},
    {TestId::Runs, Kind::Reference, "time | message 4 | bar 1-10 | /message | /time | timed"},
    {TestId::SequenceComplexity, Kind::Interactive,
     "scrtest 5 | intro 5 | space | /intro 5 | size 5 | message 5 | testmessage | size 3/2 | time "
     "| colour 15 | fill 1 4 | bar 1 | bar 1-10 | /message | fill 0 0 | /time | timed"},
    {TestId::SequenceComplexity, Kind::FastTrack, "size 3/2 | colour 15 | fill 1 4 | fill 0 0"},
    {TestId::SequenceComplexity, Kind::Reference,
     "time | message 5 | bar 1-10 | /message | /time | timed"},
    {TestId::LinearComplexity, Kind::Interactive,
     "scrtest 6 | intro 6 | space | /intro 6 | size 6 | time | message 6 | testmessage | bar 1-10 "
     "| /message | /time | timed"},
    {TestId::LinearComplexity, Kind::FastTrack, ""},
    {TestId::LinearComplexity, Kind::Reference, "time | message 6 | bar 1-10 | /message | /time"},
    {TestId::Universal, Kind::Interactive,
     "scrtest 7 | intro 7 | space | /intro 7 | size 7 | time | message 7 | bar 1-2 | bar 5-6 | bar "
     "9-10 | bar 13 | bar 17 | bar 21 | bar 24-25 | /message | /time | timed"},
    {TestId::Universal, Kind::FastTrack, ""},
    {TestId::Universal, Kind::Reference,
     "time | message 7 | bar 1-2 | bar 5-6 | bar 9-10 | bar 13 | bar 17 | bar 21 | bar 24-25 | "
     "/message | /time | timed"},
};

// The rows share one fixture, so each resets what it depends on before it runs: recorder, data,
// typed count, hand length and block size. A new row can then be put in anywhere in the table.
TEST_F(ScreenCallsTest, EachTestAndKindOfRunCallsItsScreensInOrder) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(test_info(c.test).name);
        // Assigns into the installed object and does not replace it, so the address given out in
        // SetUp stays good while the words and the last step start afresh.
        screens_ = RecordingScreens();
        data(random_bytes(3030, 5), 8000);
        // The count as typed on the data size screen. The recorder's getdatasize only notes the
        // call, so the text has to be in place before the run.
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "8000");
        state().m = 4;
        state().blocksize = 3;
        const TestInfo& info = test_info(c.test);
        if (c.kind == Kind::Reference)
            info.reference();
        else
            info.operation(c.kind == Kind::Interactive ? 0 : 1, name());
        // The trace names only the test; the number added here tells the kind, 0 interactive, 1
        // fast-track, 2 reference.
        EXPECT_EQ(screens_.calls(), c.calls) << static_cast<int>(c.kind);
    }
}

}  // namespace

namespace {

// Runs that end early close what they opened, untimed; a complexity run
// short of memory shows the memory-limitation window where it would show
// its test message.
struct EarlyEnd {
    TestId test;
    int64_t memory;  // bytes available
    bool esc;
    const char* calls;
};

// Memory for 4000 bits of a complexity test beside its reserve.
const int64_t kSequenceMemory = SequenceComplexityParser::memory_needed(4000) + 500 + 5200;
// 500 is 4000 / 8, the bytes that 4000 bits fill; the last term is the reserve, which differs
// between the two tests. Since the rows ask for 8000 bits, this much memory forces a lower count.
const int64_t kLinearMemory = LinearComplexityProfiler::memory_needed(4000) + 500 + 300;

const EarlyEnd kEarlyEnds[] = {
    {TestId::Frequency, int64_t{1} << 30, true,
     "scrtest 0 | intro 0 | space | /intro 0 | size 0 | time | message 0 | /message | /time"},
    {TestId::ChangePoint, int64_t{1} << 30, true,
     "scrtest 2 | intro 2 | space | /intro 2 | size 2 | time | message 2 | /message | /time"},
    {TestId::SequenceComplexity, kSequenceMemory, false,
     "scrtest 5 | intro 5 | space | /intro 5 | size 5 | message 5 | memory 0 | size 3/2 | time | "
     "colour 15 | fill 1 4 | bar 1 | bar 1-10 | /message | fill 0 0 | /time | timed"},
    {TestId::LinearComplexity, kLinearMemory, false,
     "scrtest 6 | intro 6 | space | /intro 6 | size 6 | time | message 6 | memory 0 | bar 1-10 | "
     "/message | /time | timed"},
};

// Covers the two ways a run departs from the plain interactive one: Esc, which ends it before the
// first bar step and asks for the menu, and short memory, which lets it finish on fewer bits.
TEST_F(ScreenCallsTest, EarlyEndsAndTheMemoryWindowKeepTheOrder) {
    for (const EarlyEnd& c : kEarlyEnds) {
        SCOPED_TRACE(test_info(c.test).name);
        screens_ = RecordingScreens();
        data(random_bytes(3030, 5), 8000);
        std::snprintf(state().numberbuffer, sizeof state().numberbuffer, "8000");
        // Overrides the ample figure from SetUp, row by row; the Esc rows keep a gibibyte so that
        // memory plays no part in them.
        set_memory_override(c.memory);
        // Queued before the run starts. The recorder's getspacebarkey reads no key, so the Esc is
        // still waiting when the test itself looks for one, after its message window has opened.
        if (c.esc) push_key(key::Esc);
        test_info(c.test).operation(0, name());
        EXPECT_EQ(screens_.calls(), c.calls);
        EXPECT_EQ(state().returntomenu, c.esc ? 1 : 0);
        // Shows that the memory row really ran on a lowered count, and did not just put up the
        // window.
        if (!c.esc) {
            EXPECT_LT(state().n, 8000);
        }
        // A key left in the queue would otherwise reach the next row's run.
        clear_keys();
    }
}

}  // namespace

}  // namespace quarvel

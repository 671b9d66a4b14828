// The calibration notes: which runs the assessment warns about.
#include "batch/calibration_notes.h"

#include <gtest/gtest.h>

namespace quarvel {

namespace {

// Builds a run with just the fields the table below varies. A value given without a parameter name
// is dropped, so the Runs and Frequency rows carry no parameter.
TestOutcome outcome(TestId test, long bits, const char* parameter = nullptr, int value = 0) {
    TestOutcome o;
    o.test = test;
    o.bits_tested = bits;
    if (parameter) o.values.push_back({parameter, static_cast<double>(value), true});
    return o;
}

// Neighbouring rows change one input at a time: Universal with block length 3 gets a note at 24798
// bits but none at 9000000, and at 1000000 bits length 6 gets one but 9 does not.
TEST(CalibrationNotes, OnlyTheRunsKnownToBeOff) {
    struct Case {
        TestOutcome run;
        const char* mentions;  // nullptr: no note
    } cases[] = {
        {outcome(TestId::Universal, 24798, "block_length", 3), "3 to 5"},
        {outcome(TestId::Universal, 8000000, "block_length", 5), "3 to 5"},
        {outcome(TestId::Universal, 1000000, "block_length", 6), "6 to 8"},
        {outcome(TestId::Universal, 1000000, "block_length", 9), nullptr},
        {outcome(TestId::Universal, 9000000, "block_length", 3), nullptr},  // not calibrated
        {outcome(TestId::Runs, 1000), "Runs test"},
        {outcome(TestId::Runs, 800), nullptr},  // not calibrated
        {outcome(TestId::ChangePoint, 24800), nullptr},
        {outcome(TestId::Poker, 24800, "size_of_hand_tested", 3), nullptr},
        {outcome(TestId::Frequency, 1000000), nullptr},
    };
    for (const Case& c : cases) {
        const char* note = quarvel::calibration_note(c.run);
        if (!c.mentions) {
            // The test number and bit count identify the failing row, since the cases have no
            // names.
            EXPECT_EQ(note, nullptr) << static_cast<int>(c.run.test) << " " << c.run.bits_tested;
        } else {
            // ASSERT leaves the test here, because building a std::string from a null note below
            // would be undefined behaviour.
            ASSERT_NE(note, nullptr) << static_cast<int>(c.run.test) << " " << c.run.bits_tested;
            EXPECT_NE(std::string(note).find(c.mentions), std::string::npos) << note;
        }
    }
}

}  // namespace

}  // namespace quarvel

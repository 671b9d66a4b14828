// The eight tests, numbered in menu order, and what the rest of the program
// needs to know of each.
#pragma once

#include <cstdint>
#include <string_view>

namespace quarvel {

enum class TestId : int8_t {
    Frequency = 0,
    BinaryDerivative = 1,
    ChangePoint = 2,
    Poker = 3,
    Runs = 4,
    SequenceComplexity = 5,
    LinearComplexity = 6,
    Universal = 7,
};
constexpr int kTestCount = 8;

// A test operation: fflag 0 interactive, 1 fast track.
using TestOperation = void (*)(int8_t fflag, char* Infilename);
// The same test on the reference data file.
using ReferenceRun = void (*)();

// The one parameter a test takes besides the bits to test.
enum class ParameterKind : uint8_t { None, HandSize, BlockLength };

struct TestParameter {
    ParameterKind kind = ParameterKind::None;
    int smallest = 0, largest = 0;  // the values the dialogs offer
    const char* report_name = "";   // its value's name in the report: "size_of_hand_tested", ...
};

struct TestInfo {
    TestId id;
    const char* name;            // "Frequency", "Binary Derivative", ...
    const char* command_name;    // "frequency", "derivative", ... (quarvel-batch --tests)
    TestOperation operation;     // Frequency, Binderiv, ...
    ReferenceRun reference;      // desfreq, desbindv, ...
    const char* archive_prefix;  // "FREQ_", ...
    int32_t minimum_file_size;   // bytes the main menu requires before it starts the test
    TestParameter parameter;     // Poker's hand size, Universal's block length
};

const TestInfo& test_info(TestId id);

// Whether test `id` takes a hand size or a block length.
bool has_parameter(TestId id);

// Whether test `id` is one of the two complexity tests, which hold the stream
// in memory and take their bits from numberbuffer.
constexpr bool is_complexity_test(TestId id) {
    return id == TestId::SequenceComplexity || id == TestId::LinearComplexity;
}

// The test with the given command name, or nullptr.
const TestInfo* find_test(std::string_view command_name);

}  // namespace quarvel

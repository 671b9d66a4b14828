// The Python module `quarvel`: the tests on any buffer, with the numbers of
// quarvel-batch --json, and the repeated-tests figures of a list of results.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <limits>
#include <new>
#include <span>
#include <string>

#include "cli/batch_output.h"
#include "cli/run_groups.h"
#include "engine/library.h"

namespace py = pybind11;

namespace quarvel {

namespace {

// Parses with the interpreter's own json module, so Python sees the fields exactly as the JSON
// writers name them. It calls into Python and needs the GIL held.
py::object json_value(const std::string& text) {
    return py::module_::import("json").attr("loads")(text);
}

// An unknown name raises ValueError with the list of command names, so callers need no null check.
const TestInfo& named_test(const std::string& name) {
    const TestInfo* info = find_test(name);
    if (!info) {
        std::string names;
        for (int i = 0; i < kTestCount; ++i)
            names += std::string(i ? ", " : "") + test_info(static_cast<TestId>(i)).command_name;
        throw py::value_error("no test named '" + name + "' (the tests: " + names + ")");
    }
    return *info;
}

// Both ends are allowed. The values are 64-bit so that a large `bits` is checked before it is
// narrowed to 32.
void check_range(const char* what, int64_t value, int64_t smallest, int64_t largest) {
    if (value < smallest || value > largest)
        throw py::value_error(std::string(what) + " " + std::to_string(value) + " is outside " +
                              std::to_string(smallest) + "-" + std::to_string(largest));
}

// Arguments are checked and the buffer is taken with the GIL held, the test runs without it, and
// the dict or the exception is made once it is held again.
py::object run(const std::string& test, const py::buffer& data, int64_t bits, int hand, int block,
               const std::string& name) {
    const TestInfo& info = named_test(test);
    // Poker's limits apply to `hand` whichever test is named, so a bad hand size is refused for
    // the others too.
    const TestParameter& hands = test_info(TestId::Poker).parameter;
    // The upper end is the last multiple of 8 that fits in 32 bits: 2147483647 / 8 * 8 =
    // 2147483640. Zero skips the check because it asks for all the bits.
    if (bits != 0) check_range("bits", bits, 8, std::numeric_limits<int32_t>::max() / 8 * 8);
    check_range("hand", hand, hands.smallest, hands.largest);
    if (block != 0) check_range("block", block, kSmallestBlock, kLargestKnownBlock);
    // The view keeps the buffer exported until run() returns, so a bytearray cannot be resized
    // while the test reads it.
    const py::buffer_info view = data.request();
    if (view.ndim > 1 && view.strides.back() != view.itemsize)
        throw py::value_error("the data must be a contiguous buffer");
    const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(view.ptr),
                                         static_cast<std::size_t>(view.size * view.itemsize));
    // Rounded down to whole bytes: 20 bits become 16, and 0 stays 0.
    const RunParameters parameters{static_cast<int32_t>(bits / 8 * 8), hand, block};
    TestResult result;
    {
        // Nothing in this scope may touch Python objects. Its end takes the GIL back, which the
        // switch below needs.
        py::gil_scoped_release released;
        result = run_test(info.id, ByteSource::buffer(bytes), parameters,
                          {.name = name, .progress = nullptr, .memory = std::nullopt});
    }
    switch (result.status) {
        case RunStatus::Completed:
            return json_value(json_run(result.outcome));
        case RunStatus::OutOfMemory:
            throw std::bad_alloc();  // MemoryError
        // The block length is named only when the caller chose one for Universal; with 0 there is
        // no number of theirs to blame.
        case RunStatus::TooSmall:
            throw py::value_error(std::to_string(bytes.size()) + " bytes are too few for the " +
                                  info.command_name + " test" +
                                  (info.id == TestId::Universal && block
                                       ? " with block length " + std::to_string(block)
                                       : std::string()));
        default:
            throw py::value_error("the " + std::string(info.command_name) +
                                  " test cannot be run: " + result.why);
    }
}

// Sorts the runs into groups by test, bits tested and parameter, then assesses each group. A list
// in which no run has a probability gives an empty list.
py::list assess_results(const py::iterable& results) {
    RunGroups groups;
    for (const py::handle item : results) {
        const py::dict run = py::reinterpret_borrow<py::object>(item).cast<py::dict>();
        const TestInfo& info = named_test(run["test"].cast<std::string>());
        if (!run.contains("probability")) continue;  // the sequence complexity has none
        // Tests without a parameter are grouped under 0, and their dicts are not asked for a key
        // they may lack.
        const int parameter =
            has_parameter(info.id) ? run[info.parameter.report_name].cast<int>() : 0;
        groups.add(info.id, run["bits_tested"].cast<int64_t>(), parameter,
                   run["probability"].cast<float>());
    }
    py::list figures;
    for (const RunGroup& group : groups.all())
        figures.append(json_value(json_assessment(group, assess_group(group))));
    return figures;
}

}  // namespace

}  // namespace quarvel

// The first argument must match the name the extension is imported by, since the init function is
// named after it. The defaults go through the same checks as given values; 0 for `bits` and
// `block` passes as "not chosen".
PYBIND11_MODULE(quarvel, m) {
    m.doc() =
        "Quarvel's statistical tests of randomness on bytes: run() gives one test's numbers as "
        "quarvel-batch --json does, assess() the repeated-tests figures of many runs.";
    m.def("run", &quarvel::run, py::arg("test"), py::arg("data"), py::arg("bits") = 0,
          py::arg("hand") = 8, py::arg("block") = 0, py::arg("name") = "",
          "Runs `test` (frequency, derivative, changepoint, poker, runs, sequence, linear or "
          "universal) on the bytes of `data` (bytes, bytearray or any buffer) as the fast track "
          "runs it: `bits` to test (0: all of them), Poker's `hand` size, Universal's `block` "
          "length (0: the largest the data allows up to 10). Returns a dict with the numbers of "
          "the test's report. The interpreter runs other threads meanwhile.");
    m.def("assess", &quarvel::assess_results, py::arg("results"),
          "The repeated-tests figures of the dicts run() gave: one dict per test, bits tested and "
          "hand size or block length, as quarvel-batch --assess --json prints them.");
}

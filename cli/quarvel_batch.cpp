// quarvel-batch: Quarvel's tests from the command line.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "batch/assessment.h"
#include "batch/calibration_notes.h"
#include "cli/batch_options.h"
#include "cli/batch_output.h"
#include "cli/batch_runner.h"
#include "engine/run_settings.h"
#include "platform/keyboard.h"

namespace {

// A progress line on standard error while a run works, when that is a terminal.
class ProgressLine {
  public:
    void start(const std::string& file, TestId test) {
        label_ = file + " " + test_info(test).command_name;
        shown_ = false;
    }
    void show(double fraction) {
        std::fprintf(stderr, "\r%s %3d%%", label_.c_str(), static_cast<int>(fraction * 100));
        std::fflush(stderr);
        shown_ = true;
    }
    void clear() {
        if (shown_) std::fprintf(stderr, "\r%*s\r", static_cast<int>(label_.size()) + 5, "");
        shown_ = false;
    }

  private:
    std::string label_;
    bool shown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    BatchOptions options;
    if (auto status = parse_batch_options(argc, argv, options)) return *status;
    if (std::string error = check_batch_inputs(options); !error.empty()) {
        std::fprintf(stderr, "quarvel-batch: %s\n", error.c_str());
        return 2;
    }
    detach_keyboard();

    ProgressLine progress;
    if (::isatty(STDERR_FILENO))
        run_settings().progress = [&progress](double fraction) { progress.show(fraction); };

    std::array<std::vector<float>, kTestCount> probabilities;
    std::array<const char*, kTestCount> notes{};
    int file_width = 4;
    for (const std::string& file : options.files)
        file_width = std::max(file_width, static_cast<int>(file.size()));
    if (!options.json) print_table_header(stdout, file_width);
    bool completed = run_batch(
        options,
        [&](const TestOutcome& outcome) {
            progress.clear();
            if (options.json)
                print_json_run(stdout, outcome);
            else
                print_table_row(stdout, file_width, outcome);
            const int i = static_cast<int>(outcome.test);
            if (outcome.probability)
                probabilities[i].push_back(static_cast<float>(*outcome.probability));
            if (!notes[i]) notes[i] = quarvel::calibration_note(outcome);
        },
        [&](const std::string& file, TestId test) { progress.start(file, test); });
    progress.clear();
    if (!completed) return 2;

    if (options.assess && options.files.size() > 1) {
        if (!options.json) std::printf("\nRepeated-tests assessment\n");
        for (int i = 0; i < kTestCount; ++i) {
            if (probabilities[i].empty()) continue;
            Assessment a = assess(probabilities[i]);
            if (options.json)
                print_assessment_json(stdout, static_cast<TestId>(i), a, notes[i]);
            else
                print_assessment_table(stdout, static_cast<TestId>(i), a, notes[i]);
        }
    }
    return 0;
}

// quarvel-batch: Quarvel's tests from the command line.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "cli/batch_inputs.h"
#include "cli/batch_options.h"
#include "cli/batch_results.h"
#include "cli/batch_runner.h"
#include "engine/run_settings.h"
#include "platform/keyboard.h"

namespace {

// A progress line on standard error while a run works, when that is a terminal.
class ProgressLine {
  public:
    void start(const std::string& file) {
        label_ = file;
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
    using namespace quarvel;
    // A write past a file-size limit fails (and is rolled back) instead of
    // killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    BatchOptions options;
    if (auto status = parse_batch_options(argc, argv, options)) return *status;
    std::vector<DataFile> files;
    std::string error = open_data_files(options, files);
    if (error.empty()) error = check_report_file(options, files);
    if (!error.empty()) {
        std::fprintf(stderr, "quarvel-batch: %s\n", error.c_str());
        return 2;
    }
    detach_keyboard();

    ProgressLine progress;
    if (::isatty(STDERR_FILENO))
        run_settings().progress = [&progress](double fraction) { progress.show(fraction); };

    int file_width = 4;
    for (const DataFile& file : files)
        file_width = std::max(file_width, static_cast<int>(file.name.size()));
    BatchResults results(options, file_width);
    results.begin();
    for (const DataFile& file : files) {
        if (results.output_failed()) break;
        progress.start(file.name);
        std::vector<JobEvent> events = run_job(options, Job{file.name, file.fd, file.size});
        progress.clear();
        results.take(events);
    }
    results.finish();
    return results.status();
}

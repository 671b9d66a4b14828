// quarvel-batch: Quarvel's tests from the command line.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "cli/assess_from.h"
#include "cli/batch_inputs.h"
#include "cli/batch_jobs.h"
#include "cli/batch_options.h"
#include "cli/batch_progress.h"
#include "cli/batch_results.h"

namespace quarvel {

namespace {

// Returns the exit status so that a caller can print and leave in one statement; warnings use it
// too and ignore the value.
int fail(const std::string& line) {
    std::fprintf(stderr, "quarvel-batch: %s\n", line.c_str());
    return 2;
}

// The assessment of the runs that earlier --json runs wrote.
int assess_runs_from(const BatchOptions& options) {
    // The width is 0 and begin() is not called, because no table is printed for these runs.
    BatchResults results(options, 0);
    if (std::string error = read_json_runs(options.assess_from, results.groups()); !error.empty())
        return fail(error);
    results.finish(true);
    return results.status();
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    // A write past a file-size limit fails (and is rolled back) instead of
    // killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    BatchOptions options;
    // A status comes back when the program is to end at once; otherwise options is filled in.
    if (auto status = parse_batch_options(argc, argv, options)) return *status;
    if (!options.assess_from.empty()) return assess_runs_from(options);

    std::vector<DataFile> files;
    std::vector<std::string> warnings;
    std::string error = open_data_files(options, files, warnings);
    for (const std::string& warning : warnings) fail(warning);
    if (error.empty()) error = check_report_file(options, files);
    // The first error is kept: once it is set, the remaining files are not checked.
    for (const DataFile& file : files)
        if (error.empty() && file.streamed)
            error = check_size(options, file.name, *options.segment);
    if (!error.empty()) return fail(error);

    JobSource source(options, files);
    BatchProgress progress(::isatty(STDERR_FILENO), options.segment ? "segments" : "files",
                           source.total_jobs(), source.total_bytes());
    int file_width = 4;
    for (const DataFile& file : files) {
        int width = static_cast<int>(file.name.size());
        // Room for the brackets and the largest segment number: "a.bin" with 1000 bytes in
        // segments of 100 needs 5 + 2 + 2 = 9 columns, as in "a.bin[10]".
        if (options.segment) width += 2 + std::to_string(file.size / *options.segment).size();
        if (file.streamed) width += 8;
        file_width = std::max(file_width, width);
    }
    // The callback holds a reference to progress, which therefore has to be declared before
    // results.
    BatchResults results(options, file_width, [&progress] { progress.clear(); });
    results.begin();
    // The second callback gets a fraction without its job, so the first keeps the job's size for
    // it.
    int64_t running_bytes = 0;
    JobWatcher watcher{
        [&](const Job& job) { running_bytes = job.size; },
        [&](double fraction) { progress.running(running_bytes, fraction); },
        [&](const Job& job) { progress.finished(job.size); },
        [&] { progress.draw(); },
    };
    run_jobs(
        options, source,
        [&](const std::vector<JobEvent>& events) {
            results.take(events);
            // Printing the results cleared the bar, so it is drawn again.
            progress.draw();
            // False once standard output has failed, to end the batch early.
            return !results.output_failed();
        },
        watcher);
    // The bar goes before the assessment and is not drawn again.
    progress.clear();
    results.finish();
    return results.status();
}

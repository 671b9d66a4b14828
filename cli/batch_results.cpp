#include "cli/batch_results.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "batch/assessment.h"
#include "cli/batch_output.h"
#include "cli/batch_report.h"

namespace quarvel {

BatchResults::BatchResults(const BatchOptions& options, int file_width)
    : options_(options), file_width_(file_width) {}

void BatchResults::error(const std::string& line) {
    std::fprintf(stderr, "quarvel-batch: %s\n", line.c_str());
    failed_ = true;
}

void BatchResults::output(bool written, const std::string& what) {
    if (written || output_failed_) return;
    error("standard output: cannot write " + what + ": " + std::strerror(errno));
    output_failed_ = true;
}

void BatchResults::begin() {
    if (!options_.json) output(print_table_header(stdout, file_width_), "the table header");
}

void BatchResults::take(const std::vector<JobEvent>& events) {
    for (const JobEvent& event : events) {
        if (event.kind == JobEvent::Kind::Notice) {
            std::fprintf(stderr, "quarvel-batch: %s\n", event.line.c_str());
            continue;
        }
        if (event.kind == JobEvent::Kind::Error) {
            error(event.line);
            continue;
        }
        const TestOutcome& o = event.outcome;
        const std::string run =
            std::string("the ") + test_info(o.test).command_name + " result of " + o.datafile;
        if (options_.write_report) {
            std::string why = append_report_block(options_.report, o.report_text);
            if (!why.empty())
                error("--report " + options_.report + ": cannot append " + run + ": " + why);
        }
        if (output_failed_) continue;
        output(options_.json ? print_json_run(stdout, o) : print_table_row(stdout, file_width_, o),
               run);
        if (o.probability)
            probabilities_[static_cast<int>(o.test)].push_back(static_cast<float>(*o.probability));
    }
}

void BatchResults::finish() {
    if (!options_.assess || options_.files.size() < 2 || output_failed_) return;
    if (!options_.json) output(print_assessment_heading(stdout), "the assessment");
    for (int i = 0; i < kTestCount && !output_failed_; ++i) {
        if (probabilities_[i].empty()) continue;
        Assessment a = assess(probabilities_[i], FisherTail::Precise);
        TestId test = static_cast<TestId>(i);
        output(options_.json ? print_assessment_json(stdout, test, a)
                             : print_assessment_table(stdout, test, a),
               "the assessment");
    }
}

}  // namespace quarvel

/*
 * Collects what the jobs produce and directs it to standard error, the report file, standard
 * output and the groups for assessment. The expected order is begin, take once per job, finish,
 * then status, which sums up the failures and lowest probabilities gathered on the way. Failures
 * are recorded and do not stop the remaining work here.
 */
#include "cli/batch_results.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "assessment/assessment.h"
#include "cli/batch_output.h"
#include "cli/batch_report.h"
#include "engine/report.h"

namespace quarvel {

// before_line is called ahead of output to the terminal, which lets the caller clear a progress
// bar. It is called unchecked, so it must not be empty.
BatchResults::BatchResults(const BatchOptions& options, int file_width,
                           std::function<void()> before_line)
    : options_(options), file_width_(file_width), before_line_(std::move(before_line)) {}

// An error outranks a low probability. Once a group has been assessed, its Fisher probability
// replaces those of the single runs. The comparison is strict, so a probability equal to
// --fail-below gives 0.
int BatchResults::status() const {
    if (failed_) return 2;
    if (!options_.fail_below) return 0;
    return (assessed_ ? lowest_fisher_ : lowest_run_) < *options_.fail_below ? 1 : 0;
}

void BatchResults::notice(const std::string& line) {
    before_line_();
    std::fprintf(stderr, "quarvel-batch: %s\n", line.c_str());
}

void BatchResults::error(const std::string& line) {
    notice(line);
    failed_ = true;
}

void BatchResults::output(bool written, const std::string& what) {
    // Only the first failure is reported; the flag then silences standard output for the rest of
    // the batch.
    if (written || output_failed_) return;
    error("standard output: cannot write " + what + ": " + std::strerror(errno));
    output_failed_ = true;
}

void BatchResults::begin() {
    before_line_();
    if (!options_.json) output(print_table_header(stdout, file_width_), "the table header");
}

void BatchResults::take(const std::vector<JobEvent>& events) {
    // Counts only jobs with at least one outcome, so files that were refused or skipped do not
    // make a batch look like several for --assess.
    if (std::any_of(events.begin(), events.end(),
                    [](const JobEvent& e) { return e.kind == JobEvent::Kind::Outcome; }))
        ++jobs_;
    for (const JobEvent& event : events) {
        if (event.kind == JobEvent::Kind::Notice) {
            if (!options_.quiet) notice(event.line);
            continue;
        }
        if (event.kind == JobEvent::Kind::Error) {
            error(event.line);
            continue;
        }
        const TestOutcome& o = event.outcome;
        const std::string run =
            std::string("the ") + test_info(o.test).command_name + " result of " + o.datafile;
        // Comes before the standard output check below, so reports are still appended after
        // standard output has failed.
        if (options_.write_report) {
            std::string why = append_report_block(options_.report, o.report_text);
            if (!why.empty())
                error("--report " + printable_name(options_.report) + ": cannot append " + run +
                      ": " + why);
        }
        // Outcomes with only a threshold have nothing to combine and stay out of the groups.
        if (o.probability) {
            groups_.add(o.test, o.bits_tested, run_parameter(o),
                        static_cast<float>(*o.probability));
            lowest_run_ = std::min(lowest_run_, *o.probability);
        }
        if (output_failed_) continue;
        before_line_();
        output(options_.json ? print_json_run(stdout, o) : print_table_row(stdout, file_width_, o),
               run);
    }
}

void BatchResults::finish(bool always) {
    // always forces the assessment; otherwise it needs --assess and more than one job with
    // outcomes.
    if (output_failed_ || !(always || (options_.assess && jobs_ > 1))) return;
    before_line_();
    if (!options_.json) output(print_assessment_heading(stdout), "the assessment");
    for (const RunGroup& group : groups_.all()) {
        if (output_failed_) break;
        const Assessment a = assess_group(group);
        // Recorded before printing, so the status counts this group even if its line cannot be
        // written.
        lowest_fisher_ = std::min(lowest_fisher_, a.chiprob);
        assessed_ = true;
        output(options_.json
                   ? print_assessment_json(stdout, group, a)
                   : print_assessment_table(stdout, group, a, groups_.groups_of(group.test) > 1),
               "the assessment");
    }
}

}  // namespace quarvel

#include "cli/batch_jobs.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "cli/memory_file.h"
#include "platform/memory.h"

namespace quarvel {

namespace {

// A job and, once it runs, its thread; the fields after `job` are shared
// with the thread under the batch's lock.
struct Worker {
    Job job;
    int64_t memory = 0;  // what its complexity tests need
    bool started = false, done = false;
    std::vector<JobEvent> events;
    std::thread thread;
};

// A job whose descriptor is its own.
Job holding(Job job) {
    job.held.reset(job.fd);
    return job;
}

}  // namespace

JobSource::JobSource(const BatchOptions& options, const std::vector<DataFile>& files)
    : options_(options), files_(files) {
    for (const DataFile& file : files) streamed_ = streamed_ || file.streamed;
}

std::optional<int64_t> JobSource::total_jobs() const {
    if (streamed_) return std::nullopt;
    int64_t jobs = 0;
    // Whole segments count, not the rest: 2,500 bytes with segments of 1,000 make 2 jobs, and
    // total_bytes gives 2,000.
    for (const DataFile& file : files_)
        jobs += options_.segment ? file.size / *options_.segment : 1;
    return jobs;
}

std::optional<int64_t> JobSource::total_bytes() const {
    if (streamed_) return std::nullopt;
    int64_t bytes = 0;
    for (const DataFile& file : files_)
        bytes += options_.segment ? file.size / *options_.segment * *options_.segment : file.size;
    return bytes;
}

std::optional<Job> JobSource::next_streamed(const DataFile& file) {
    const int64_t size = *options_.segment;
    const std::string name = file.name + "[" + std::to_string(segment_) + "]";
    Job job = holding({.name = name, .fd = make_memory_file(), .size = size});
    const int64_t got = job.fd < 0 ? -1 : copy_bytes(file.fd, -1, size, job.fd);
    if (got < 0) {
        job.error = file.name + ": " + std::strerror(errno);
        ++file_;  // the stream is given up
        segment_ = 0;
        return job;
    }
    if (got == size) {
        ++segment_;
        return job;
    }
    ++file_;
    const int64_t segments = segment_;
    segment_ = 0;
    if (segments == 0) {
        Job refused{.name = file.name};
        refused.error = got == 0
                            ? file.name + ": is empty"
                            : file.name + ": " + std::to_string(got) +
                                  " bytes, fewer than one --segment of " + std::to_string(size);
        return refused;
    }
    if (got > 0) {
        // The notice follows the last whole segment's events, as a job without data.
        Job rest{.name = file.name};
        rest.trailing_notice = file.name + ": the last " + std::to_string(got) +
                               " bytes do not fill a segment and are not tested";
        return rest;
    }
    return next();
}

std::optional<Job> JobSource::next() {
    if (file_ >= files_.size()) return std::nullopt;
    const DataFile& file = files_[file_];
    if (file.streamed) return next_streamed(file);
    std::string error;
    const int fd = file.by_name ? open_again(file, error) : file.fd;
    // A file opened again for its job is the job's to close.
    auto made = [&](Job job) { return file.by_name ? holding(std::move(job)) : std::move(job); };
    if (!options_.segment) {
        ++file_;
        return made({.name = file.name, .fd = fd, .size = file.size, .error = std::move(error)});
    }
    const int64_t size = *options_.segment;
    const int64_t segments = file.size / size;
    Job job = made({.name = file.name + "[" + std::to_string(segment_) + "]",
                    .fd = fd,
                    .offset = segment_ * size,
                    .size = size,
                    .whole = false,
                    .error = std::move(error)});
    if (++segment_ == segments) {
        if (int64_t rest = file.size - segments * size; rest > 0)
            job.trailing_notice = file.name + ": the last " + std::to_string(rest) +
                                  " bytes do not fill a segment and are not tested";
        ++file_;
        segment_ = 0;
    }
    return job;
}

void run_jobs(const BatchOptions& options, JobSource& source,
              const std::function<bool(const std::vector<JobEvent>&)>& take,
              const JobWatcher& watcher) {
    // One job at a time runs here, unless standard input is streamed: then the
    // next segments are read while a thread tests the last one.
    if (options.jobs == 1 && !source.streamed()) {
        while (std::optional<Job> job = source.next()) {
            watcher.started(*job);
            std::vector<JobEvent> events = run_job(options, *job, watcher.progress);
            watcher.finished(*job);
            if (!take(events)) break;
        }
        return;
    }
    // The complexity tests of the jobs running at once share the memory: a job
    // starts when what it needs fits beside what the running ones hold, or
    // alone, and is given what is left, so each tests the bits it would test
    // with --jobs 1.
    const int64_t memory = available_memory();
    int64_t held = 0;
    // Jobs are made (and streamed segments read) ahead of the threads free to
    // run them, and wait to be handed on in job order: at most twice as many
    // as run at once.
    const std::size_t most = 2 * static_cast<std::size_t>(options.jobs);
    std::deque<Worker> window;
    std::mutex lock;
    std::condition_variable ended;
    int running = 0;
    uint64_t endings = 0;
    bool more = true, stopped = false;
    std::unique_lock<std::mutex> guard(lock);
    while (true) {
        for (Worker& w : window) {
            if (w.started || w.done) continue;
            if (stopped) {
                w.done = true;
            } else if (running < options.jobs && (running == 0 || held + w.memory <= memory)) {
                watcher.started(w.job);
                w.started = true;
                ++running;
                const int64_t share = memory - held;
                held += w.memory;
                w.thread = std::thread([&, share, worker = &w] {
                    std::vector<JobEvent> events;
                    try {
                        events = run_job(options, worker->job, nullptr, share);
                    } catch (const std::exception& e) {
                        events = {{JobEvent::Kind::Error, {}, worker->job.name + ": " + e.what()}};
                    }
                    std::lock_guard<std::mutex> done(lock);
                    worker->events = std::move(events);
                    worker->done = true;
                    --running;
                    held -= worker->memory;
                    ++endings;
                    ended.notify_all();
                });
            }
        }
        while (!window.empty() && window.front().done) {
            Worker& w = window.front();
            if (w.thread.joinable()) w.thread.join();
            if (w.started) watcher.finished(w.job);
            if (!stopped && !take(w.events)) stopped = true;
            window.pop_front();
        }
        if (more && !stopped && window.size() < most) {
            guard.unlock();
            std::optional<Job> job = source.next();
            guard.lock();
            if (!job) {
                more = false;
            } else {
                Worker& w = window.emplace_back();
                w.job = std::move(*job);
                w.memory = job_memory(options, w.job);
                if (!w.job.error.empty() || w.job.fd < 0) {
                    w.events = run_job(options, w.job);
                    w.done = true;
                }
            }
            continue;
        }
        if (window.empty()) break;
        if (window.front().done) continue;
        const uint64_t seen = endings;
        if (!ended.wait_for(guard, std::chrono::milliseconds(250), [&] { return endings != seen; }))
            watcher.waiting();
    }
}

}  // namespace quarvel

#include "cli/batch_jobs.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>

#include "cli/memory_file.h"
#include "engine/run_settings.h"
#include "platform/memory.h"

namespace quarvel {

namespace {

// The events of a job as bytes, from a worker process to the batch.
class Packer {
  public:
    void number(uint64_t v) { bytes_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void real(double v) { bytes_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void text(const std::string& s) {
        number(s.size());
        bytes_ += s;
    }
    void maybe(const std::optional<double>& v) {
        number(v.has_value());
        if (v) real(*v);
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

class Unpacker {
  public:
    explicit Unpacker(const std::string& bytes) : bytes_(bytes) {}
    uint64_t number() {
        uint64_t v = 0;
        take(&v, sizeof v);
        return v;
    }
    double real() {
        double v = 0;
        take(&v, sizeof v);
        return v;
    }
    std::string text() {
        uint64_t size = number();
        if (size > bytes_.size() - at_) {
            ok_ = false;
            return {};
        }
        std::string s = bytes_.substr(at_, size);
        at_ += size;
        return s;
    }
    std::optional<double> maybe() {
        if (!number()) return std::nullopt;
        return real();
    }
    bool whole() const { return ok_ && at_ == bytes_.size(); }
    bool ok() const { return ok_; }
    bool at_end() const { return at_ == bytes_.size(); }

  private:
    void take(void* out, std::size_t size) {
        if (bytes_.size() - at_ < size) {
            ok_ = false;
            return;
        }
        std::memcpy(out, bytes_.data() + at_, size);
        at_ += size;
    }
    const std::string& bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

std::string encode(const std::vector<JobEvent>& events) {
    Packer p;
    for (const JobEvent& e : events) {
        p.number(static_cast<uint64_t>(e.kind));
        p.text(e.line);
        if (e.kind != JobEvent::Kind::Outcome) continue;
        const TestOutcome& o = e.outcome;
        p.number(static_cast<uint64_t>(o.test));
        p.text(o.datafile);
        p.number(static_cast<uint64_t>(o.bits_tested));
        p.number(o.values.size());
        for (const ReportValue& v : o.values) {
            p.text(v.name);
            p.real(v.value);
            p.number(v.integer);
        }
        p.text(o.statistic_name);
        p.real(o.statistic);
        p.maybe(o.probability);
        p.maybe(o.threshold);
        p.text(o.report_text);
    }
    return p.bytes();
}

bool decode(const std::string& bytes, std::vector<JobEvent>& events) {
    Unpacker u(bytes);
    while (u.ok() && !u.at_end()) {
        JobEvent e;
        e.kind = static_cast<JobEvent::Kind>(u.number());
        e.line = u.text();
        if (e.kind == JobEvent::Kind::Outcome) {
            TestOutcome& o = e.outcome;
            o.test = static_cast<TestId>(u.number() % kTestCount);
            o.datafile = u.text();
            o.bits_tested = static_cast<long>(u.number());
            for (uint64_t i = 0, count = u.number(); i < count && u.ok(); ++i) {
                ReportValue v;
                v.name = u.text();
                v.value = u.real();
                v.integer = u.number() != 0;
                o.values.push_back(std::move(v));
            }
            o.statistic_name = u.text();
            o.statistic = u.real();
            o.probability = u.maybe();
            o.threshold = u.maybe();
            o.report_text = u.text();
        }
        events.push_back(std::move(e));
    }
    return u.whole();
}

// A job running in a worker process.
struct Worker {
    Job job;
    int64_t memory = 0;  // what its complexity tests need
    pid_t pid = -1;
    int pipe = -1;
    std::string bytes;
    bool started = false, done = false;
    std::vector<JobEvent> events;
};

void start_worker(const BatchOptions& options, Worker& w, int64_t memory_share) {
    int ends[2];
    if (::pipe(ends) != 0) {
        w.done = true;
        w.events.push_back({JobEvent::Kind::Error, {}, w.job.name + ": " + std::strerror(errno)});
        return;
    }
    std::fflush(nullptr);
    w.pid = ::fork();
    if (w.pid == 0) {
        ::close(ends[0]);
        set_memory_override(memory_share);
        run_settings().progress = nullptr;
        bool sent = write_all(ends[1], encode(run_job(options, w.job)));
        ::_exit(sent ? 0 : 1);
    }
    ::close(ends[1]);
    if (w.pid < 0) {
        ::close(ends[0]);
        w.done = true;
        w.events.push_back({JobEvent::Kind::Error, {}, w.job.name + ": " + std::strerror(errno)});
        return;
    }
    w.pipe = ends[0];
}

// Reads what the worker has sent; at its end collects the process.
void read_worker(Worker& w) {
    char buffer[1 << 16];
    ssize_t n = ::read(w.pipe, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n > 0) {
        w.bytes.append(buffer, static_cast<std::size_t>(n));
        return;
    }
    ::close(w.pipe);
    w.pipe = -1;
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    w.done = true;
    bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!clean || !decode(w.bytes, w.events)) {
        w.events.clear();
        std::string how = WIFSIGNALED(status)
                              ? "by signal " + std::to_string(WTERMSIG(status))
                              : "with status " + std::to_string(WEXITSTATUS(status));
        w.events.push_back(
            {JobEvent::Kind::Error, {}, w.job.name + ": the job's process ended " + how});
    }
}

void close_owned(const Job& job) {
    if (job.owned && job.fd >= 0) ::close(job.fd);
}

}  // namespace

JobSource::JobSource(const BatchOptions& options, const std::vector<DataFile>& files)
    : options_(options), files_(files) {
    for (const DataFile& file : files) streamed_ = streamed_ || file.streamed;
}

std::optional<int64_t> JobSource::total_jobs() const {
    if (streamed_) return std::nullopt;
    int64_t jobs = 0;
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
    Job job{.name = name, .fd = make_memory_file(), .size = size, .owned = true};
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
    ::close(job.fd);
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
    if (!options_.segment) {
        ++file_;
        return Job{.name = file.name,
                   .fd = fd,
                   .size = file.size,
                   .owned = file.by_name,
                   .error = std::move(error)};
    }
    const int64_t size = *options_.segment;
    const int64_t segments = file.size / size;
    Job job{.name = file.name + "[" + std::to_string(segment_) + "]",
            .fd = fd,
            .offset = segment_ * size,
            .size = size,
            .whole = false,
            .owned = file.by_name,
            .error = std::move(error)};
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
    // next segments are read while a worker process tests the last one.
    if (options.jobs == 1 && !source.streamed()) {
        run_settings().progress = watcher.progress;
        while (std::optional<Job> job = source.next()) {
            watcher.started(*job);
            std::vector<JobEvent> events = run_job(options, *job);
            close_owned(*job);
            watcher.finished(*job);
            if (!take(events)) break;
        }
        run_settings().progress = nullptr;
        return;
    }
    // The complexity tests of the jobs running at once share the memory: a job
    // starts when what it needs fits beside what the running ones hold, or
    // alone, so each tests the bits it would test with --jobs 1.
    const int64_t memory = available_memory();
    int64_t held = 0;
    // Jobs are made (and streamed segments read) ahead of the processes free to
    // run them, and wait to be handed on in job order: at most twice as many
    // as run at once.
    const std::size_t most = 2 * static_cast<std::size_t>(options.jobs);
    std::deque<Worker> window;
    int running = 0;
    bool more = true, stopped = false;
    while (true) {
        for (Worker& w : window) {
            if (w.started || w.done) continue;
            if (stopped) {
                w.done = true;
            } else if (running < options.jobs && (running == 0 || held + w.memory <= memory)) {
                watcher.started(w.job);
                start_worker(options, w, memory - held);
                w.started = true;
                if (!w.done) {
                    ++running;
                    held += w.memory;
                }
            }
        }
        while (!window.empty() && window.front().done) {
            Worker& w = window.front();
            close_owned(w.job);
            if (w.started) watcher.finished(w.job);
            if (!stopped && !take(w.events)) stopped = true;
            window.pop_front();
        }
        if (more && !stopped && window.size() < most) {
            std::optional<Job> job = source.next();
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
        std::vector<pollfd> fds;
        std::vector<Worker*> polled;
        for (Worker& w : window)
            if (w.pipe >= 0) {
                fds.push_back({w.pipe, POLLIN, 0});
                polled.push_back(&w);
            }
        if (fds.empty()) continue;
        int ready = ::poll(fds.data(), fds.size(), 250);
        if (ready == 0) watcher.waiting();
        for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i)
            if (fds[i].revents) {
                read_worker(*polled[i]);
                if (polled[i]->done) {
                    --running;
                    held -= polled[i]->memory;
                }
            }
    }
}

}  // namespace quarvel

// Long work (opening, saving, copying) on a worker thread, with a progress dialog that
// lets the user cancel it.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace korvane {

// How far a job has come, and whether the user asked it to stop. Shared by the worker
// and the window.
class Progress {
  public:
    void set_total(std::uint64_t total) { total_ = total; }
    // Counts amount more units done; throws Stopped when the user cancelled.
    void advance(std::uint64_t amount);
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    // Done as a part of the total, 0 to 1.
    double fraction() const;

  private:
    std::atomic<std::uint64_t> total_{0};
    std::atomic<std::uint64_t> done_{0};
    std::atomic<bool> cancelled_{false};
};

class LongWork : public QObject {
    Q_OBJECT

  public:
    enum class Outcome { kDone, kCancelled, kFailed };
    struct Result {
        Outcome outcome = Outcome::kDone;
        QString failure;  // for kFailed: what went wrong, for the user
    };
    // Runs on the worker thread; throws FileError or std::bad_alloc to fail, Stopped when
    // cancelled.
    using Job = std::function<void(Progress&)>;
    // Runs on the window's thread when the job has ended.
    using Done = std::function<void(const Result&)>;

    // The progress dialog belongs to owner.
    explicit LongWork(QWidget* owner);
    // Cancels a running job and waits for it, without running its Done.
    ~LongWork() override;

    bool running() const { return running_; }

    // Starts job unless one is running. label is the progress dialog's text; subject
    // names what the job works on in a message about missing memory.
    bool start(const QString& label, const QString& subject, Job job, Done done);

    // Asks the running job to stop; it ends as cancelled unless it had finished.
    void cancel();
    // Cancels and waits until the worker has stopped; Done runs before this returns.
    void cancel_and_wait();

    // True when the user asked the running job, or in Done the job just ended, to stop.
    // A job whose effect Done brings about (showing a file) then leaves it undone.
    bool cancel_requested() const { return progress_ && progress_->cancelled(); }

    // The running job's progress dialog, shown when the job lasts more than a moment.
    QProgressDialog* dialog() const { return dialog_; }

  signals:
    void runningChanged(bool running);

  private:
    void finish();

    QWidget* owner_;
    bool running_ = false;
    std::shared_ptr<Progress> progress_;
    std::shared_ptr<Result> result_;
    Done done_;
    QFutureWatcher<void> watcher_;
    QPointer<QProgressDialog> dialog_;
    QTimer* timer_;
};

}  // namespace korvane

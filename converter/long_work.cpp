/*
 * Runs one job at a time on a worker thread behind a progress dialog. start() creates fresh
 * Progress and Result objects shared with the worker, a timer copies the progress to the dialog,
 * and finish() clears up and calls the callback. Cancelling only sets a flag, which the job meets
 * as a Stopped exception at its next advance().
 */
#include "converter/long_work.h"

#include <QFile>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <new>

#include "converter/file_io.h"

namespace korvane {

namespace {

// Steps of the progress bar.
constexpr int kBarSteps = 1000;

// The three-argument arg() fills the places in one pass, so a path that contains "%3" stays
// intact.
QString failure_text(const FileError& e) {
    return QStringLiteral("Cannot %1 \"%2\":\n%3.")
        .arg(QString::fromStdString(e.action()), QFile::decodeName(e.path().c_str()),
             QString::fromStdString(e.reason()));
}

}  // namespace

void Progress::advance(std::uint64_t amount) {
    done_ += amount;
    if (cancelled_) throw Stopped();
}

// A total of 0 counts as no progress. With 262,144 of 1,048,576 done the result is 0.25, or step
// 250 of the bar.
double Progress::fraction() const {
    const std::uint64_t total = total_;
    return total == 0 ? 0.0 : std::min(1.0, static_cast<double>(done_) / total);
}

LongWork::LongWork(QWidget* owner) : owner_(owner), timer_(new QTimer(this)) {
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (dialog_) dialog_->setValue(static_cast<int>(progress_->fraction() * kBarSteps));
    });
    connect(&watcher_, &QFutureWatcher<void>::finished, this, &LongWork::finish);
}

LongWork::~LongWork() {
    // The owner is going away: stop the worker, but tell no one.
    cancel();
    watcher_.waitForFinished();
}

bool LongWork::start(const QString& label, const QString& subject, Job job, Done done) {
    if (running_) return false;
    running_ = true;
    progress_ = std::make_shared<Progress>();
    result_ = std::make_shared<Result>();
    done_ = std::move(done);

    dialog_ = new QProgressDialog(label, QStringLiteral("Cancel"), 0, kBarSteps, owner_);
    dialog_->setObjectName(QStringLiteral("progress"));
    dialog_->setWindowTitle(QStringLiteral("Korvane"));
    dialog_->setWindowModality(Qt::NonModal);
    // Otherwise the dialog would reset and hide itself on reaching the last step, while the job
    // may still be committing.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(400);
    dialog_->setValue(0);
    connect(dialog_, &QProgressDialog::canceled, this, &LongWork::cancel);
    timer_->start();
    // Sent before the worker starts, so the view is already locked when a save begins to read it.
    emit runningChanged(true);

    watcher_.setFuture(QtConcurrent::run([job = std::move(job), progress = progress_,
                                          result = result_, subject] {
        try {
            job(*progress);
        } catch (const Stopped&) {
            result->outcome = Outcome::kCancelled;
        } catch (const FileError& e) {
            *result = {Outcome::kFailed, failure_text(e)};
        } catch (const std::bad_alloc&) {
            *result = {Outcome::kFailed, QStringLiteral("Not enough memory for %1.").arg(subject)};
        }
    }));
    return true;
}

void LongWork::cancel() {
    if (running_) progress_->cancel();
}

void LongWork::cancel_and_wait() {
    cancel();
    watcher_.waitForFinished();
    // The watcher's own signal has not been delivered yet; when it arrives, finish() finds
    // running_ false and returns.
    finish();
}

void LongWork::finish() {
    if (!running_) return;
    timer_->stop();
    if (dialog_) dialog_->deleteLater();
    dialog_ = nullptr;
    running_ = false;
    // Result and callback are taken out first because a receiver may call start() again, which
    // replaces both members.
    const Result result = *result_;
    const Done done = std::move(done_);
    emit runningChanged(false);
    if (done) done(result);
}

}  // namespace korvane

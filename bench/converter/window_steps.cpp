// Opens a binary file in Korvane's window, copies all of it to the clipboard and saves
// it as text and as binary, types 100 keys at the start and in the middle, pastes over all
// of it, undoes, pastes four times more, printing the time and the peak memory of each step.
//   QT_QPA_PLATFORM=offscreen korvane_window_steps FILE.bin OUT_FOLDER
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "converter/frm_main.h"
#include "converter/text_view.h"

namespace {

// A field of /proc/self/status in MiB.
double status_mib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024;
    }
    return 0;
}

// Starts a new peak of the resident memory.
void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void report(const char* name, const QElapsedTimer& timer, bool ok) {
    std::printf("%-16s %8.3f s   peak %7.1f MiB   after %7.1f MiB%s\n", name,
                timer.nsecsElapsed() / 1e9, status_mib("VmHWM"), status_mib("VmRSS"),
                ok ? "" : "   FAILED");
}

// A step that is done when start returns.
bool step(const char* name, const std::function<void()>& start) {
    reset_peak();
    QElapsedTimer timer;
    timer.start();
    start();
    report(name, timer, true);
    return true;
}

// A step that is done when sender emits signal, with ok as its first argument.
bool step(const char* name, const std::function<void()>& start, QObject* sender,
          const char* signal) {
    QSignalSpy finished(sender, signal);
    reset_peak();
    QElapsedTimer timer;
    timer.start();
    start();
    if (finished.isEmpty() && !finished.wait(600000)) return false;
    const bool ok = finished.first().first().toBool();
    report(name, timer, ok);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.bin OUT_FOLDER\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    korvane::frmMain window;
    window.report_failure = [](const QString& message) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    };
    // The bench replaces its own files of an earlier run.
    window.confirm = [](const QString&) { return true; };
    window.show();
    auto* view = window.findChild<korvane::TextView*>("TextBox");
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    std::printf("start            resident %7.1f MiB\n", status_mib("VmRSS"));
    const char* finished = SIGNAL(commandFinished(bool));
    const bool ok =
        step(
            "open binary", [&] { window.BinaryToText(in); }, &window, finished) &&
        step(
            "select all+copy",
            [&] {
                view->select_all();
                view->copy();
            },
            view, SIGNAL(copyFinished(bool, QString))) &&
        step(
            "save as text", [&] { window.SaveText(out + "/steps.txt"); }, &window, finished) &&
        step(
            "save as binary", [&] { window.TextToBinary(out + "/steps.bin"); }, &window,
            finished) &&
        step("100 keys, start",
             [&] {
                 view->set_caret(0, 0);
                 for (int i = 0; i < 100; ++i) QTest::keyClick(view, Qt::Key_1);
             }) &&
        step("100 keys, middle",
             [&] {
                 const auto middle = view->buffer().size() / 2;
                 view->set_caret(middle, middle);
                 for (int i = 0; i < 100; ++i) QTest::keyClick(view, Qt::Key_0);
             }) &&
        step("100 keys+repaint",
             [&] {
                 for (int i = 0; i < 100; ++i) {
                     QTest::keyClick(view, Qt::Key_1);
                     view->viewport()->repaint();
                 }
             }) &&
        step("100 backspaces",
             [&] {
                 for (int i = 0; i < 100; ++i) QTest::keyClick(view, Qt::Key_Backspace);
             }) &&
        step("paste over all",
             [&] {
                 view->select_all();
                 view->paste();
                 while (window.work().running()) QTest::qWait(1);
             }) &&
        step("undo the paste", [&] { view->undo(); }) && step("4 more pastes", [&] {
            for (int i = 0; i < 4; ++i) {
                view->select_all();
                view->paste();
                while (window.work().running()) QTest::qWait(1);
            }
        });
    QApplication::clipboard()->clear();
    return ok ? 0 : 1;
}

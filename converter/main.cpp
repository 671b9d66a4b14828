// Korvane: a window for converting between "0"/"1" text and binary files, or, with
// options, the same conversions from the command line.
#include <QApplication>
#include <QPixmap>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "converter/command_line.h"
#include "converter/file_io.h"
#include "converter/frm_main.h"

namespace {

// True when a window can be shown: a display, or a Qt platform chosen by the user.
bool display_available() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// Shows path as binary in the window and saves a picture of the window to png.
int take_screenshot(int argc, char** argv, const QString& path, const QString& png) {
    QApplication app(argc, argv);
    korvane::frmMain window;
    window.report_failure = [](const QString& message) {
        std::cerr << "korvane: " << message.simplified().toStdString() << '\n';
    };
    window.show();
    QObject::connect(&window, &korvane::frmMain::commandFinished, &app, [&](bool ok) {
        if (!ok) {
            app.exit(korvane::kExitFailure);
            return;
        }
        QApplication::processEvents();
        if (!window.grab().save(png, "PNG")) {
            std::cerr << "korvane: cannot write '" << png.toStdString() << "'\n";
            app.exit(korvane::kExitFailure);
            return;
        }
        app.exit(korvane::kExitOk);
    });
    window.BinaryToText(path);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    using Mode = korvane::Invocation::Mode;
    korvane::remove_temporary_files_on_signals();
    // A pipe whose reader went away is a write error to report, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    const korvane::Invocation invocation = korvane::parse_command_line(argc, argv);
    if ((invocation.mode == Mode::kWindow || invocation.mode == Mode::kScreenshot) &&
        !display_available()) {
        std::cerr << "korvane: no display is available (DISPLAY is not set); convert with "
                     "korvane --to-binary or --to-text instead (korvane --help)\n";
        return korvane::kExitFailure;
    }
    switch (invocation.mode) {
        case Mode::kHelp:
            std::cout << korvane::usage_text();
            return korvane::kExitOk;
        case Mode::kUsageError:
            std::cerr << "korvane: " << invocation.error << '\n';
            return korvane::kExitFailure;
        case Mode::kConvert:
            return korvane::run_conversion(invocation);
        case Mode::kScreenshot:
            return take_screenshot(argc, argv, QString::fromLocal8Bit(invocation.input),
                                   QString::fromLocal8Bit(invocation.output));
        case Mode::kWindow:
            break;
    }
    QApplication app(argc, argv);
    korvane::frmMain window;
    window.show();
    return app.exec();
}

// Korvane: a window for converting between "0"/"1" text and binary files, or, with
// options, the same conversions from the command line.
#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "build_version.h"
#include "converter/command_line.h"
#include "converter/file_io.h"
#include "converter/frm_main.h"
#include "converter/theme.h"
#include "converter/version.h"

namespace {

// True when a window can be shown: a display, or a Qt platform chosen by the user.
bool display_available(int argc, char** argv) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform" || arg.starts_with("-platform=") ||
            arg.starts_with("--platform=")) {
            return true;
        }
    }
    return false;
}

// Runs the window; with a file, shows it first. A screenshot run saves a picture of the
// window to png once the file is shown, and ends.
int run_window(int argc, char** argv, const korvane::Invocation& invocation) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setApplicationVersion(QString::fromStdString(korvane::version_text()));
    if (invocation.dark) korvane::use_dark_theme();
    const bool screenshot = invocation.mode == korvane::Invocation::Mode::kScreenshot;
    // A screenshot leaves the user's recent files and last folder as they were.
    const QTemporaryDir scratch;
    korvane::frmMain window(
        nullptr, screenshot ? scratch.filePath(QStringLiteral("settings.ini")) : QString());
    if (screenshot) {
        window.report_failure = [](const QString& message) {
            std::cerr << "korvane: " << message.simplified().toStdString() << '\n';
        };
    }
    window.show();
    if (screenshot) {
        const QString png = QString::fromLocal8Bit(invocation.output);
        QObject::connect(
            &window, &korvane::frmMain::commandFinished, &app, [&app, &window, png](bool ok) {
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
    }
    if (!invocation.input.empty()) {
        const QString file = QString::fromLocal8Bit(invocation.input);
        if (invocation.as_text) {
            window.LoadText(file);
        } else {
            window.BinaryToText(file);
        }
    }
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    using Mode = korvane::Invocation::Mode;
    korvane::guard_standard_descriptors();
    korvane::remove_temporary_files_on_signals();
    // A pipe whose reader went away is a write error to report, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    const korvane::Invocation invocation = korvane::parse_command_line(argc, argv);
    switch (invocation.mode) {
        case Mode::kHelp:
            return korvane::print_text(korvane::usage_text());
        case Mode::kVersion:
            return korvane::print_text("Korvane " + korvane::version_text() +
                                       ", part of Quarvel " QUARVEL_VERSION_TEXT "\n");
        case Mode::kUsageError:
            std::cerr << "korvane: " << invocation.error << '\n';
            return korvane::kExitFailure;
        case Mode::kConvert:
            return korvane::run_conversion(invocation);
        case Mode::kScreenshot:
        case Mode::kWindow:
            break;
    }
    if (!display_available(argc, argv)) {
        std::cerr << "korvane: no display is available (DISPLAY is not set); convert with "
                     "korvane --to-binary or --to-text instead (korvane --help)\n";
        return korvane::kExitFailure;
    }
    return run_window(argc, argv, invocation);
}

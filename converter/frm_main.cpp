#include "converter/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStringEncoder>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <new>

#include "converter/bit_conversion.h"
#include "converter/file_io.h"
#include "converter/help_dialogs.h"
#include "converter/pictures.h"
#include "converter/text_view.h"
#include "converter/view_loading.h"

namespace korvane {

namespace {

constexpr QSize kWindowSize(754, 554);
constexpr int kToolbarHeight = 58;
constexpr int kMargin = 8;
constexpr int kPathHeight = 25;
const QColor kPathBackground(227, 226, 206);

QString failure_text(const FileError& e) {
    return QStringLiteral("Cannot %1 \"%2\":\n%3.")
        .arg(QString::fromStdString(e.action()), QFile::decodeName(e.path().c_str()),
             QString::fromStdString(e.reason()));
}

QString out_of_memory_text(const QString& path) {
    return QStringLiteral("Not enough memory for \"%1\".").arg(path);
}

}  // namespace

struct frmMain::FileCommand {
    const char* title;
    const char* filter;
    bool save;
    void (frmMain::*procedure)(const QString&);
};

const frmMain::FileCommand frmMain::kFileCommands[4] = {
    {"Open Text", "Text Files (*.txt)", false, &frmMain::LoadText},
    {"Open Binary", "Binary Files (*.*)", false, &frmMain::BinaryToText},
    {"Save as Text", "Text Files (*.txt)", true, &frmMain::SaveText},
    {"Save as Binary", "Binary Files (*.*)", true, &frmMain::TextToBinary},
};

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Korvane"));
    setWindowIcon(picture_icon(Picture::kOpenBinary));
    setContextMenuPolicy(Qt::NoContextMenu);
    setFixedSize(kWindowSize);

    report_failure = [this](const QString& message) {
        QMessageBox::warning(this, QStringLiteral("Korvane"), message);
    };

    build_actions();
    build_menus();
    build_toolbar();
    build_view();
    connect(&loading_, &QFutureWatcher<Loaded>::finished, this, &frmMain::finish_loading);

    if (const QScreen* s = screen()) {
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), s->availableGeometry()));
    }
}

void frmMain::build_actions() {
    const auto make = [this](QAction*& action, const char* name, const QString& text) {
        action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
    };
    make(mnuFileOpenTextFile, "mnuFileOpenTextFile", QStringLiteral("Open TextFile"));
    make(mnuFileOpenBinaryFile, "mnuFileOpenBinaryFile", QStringLiteral("Open BinaryFile"));
    make(mnuFileSaveTextFile, "mnuFileSaveTextFile", QStringLiteral("Save as TextFile"));
    make(mnuFileSaveBinaryFile, "mnuFileSaveBinaryFile", QStringLiteral("Save as BinaryFile"));
    make(mnuFileExit, "mnuFileExit", QStringLiteral("&Exit"));
    make(mnuEditClear, "mnuEditClear", QStringLiteral("Clear"));
    make(mnuHelpContact, "mnuHelpContact", QStringLiteral("Contact Info"));
    make(mnuHelpAbout, "mnuHelpAbout", QStringLiteral("&About"));

    // The toolbar shows each file command with its own caption and picture.
    QAction* const file_actions[4] = {mnuFileOpenTextFile, mnuFileOpenBinaryFile,
                                      mnuFileSaveTextFile, mnuFileSaveBinaryFile};
    const Picture pictures[4] = {Picture::kOpenText, Picture::kOpenBinary, Picture::kSaveText,
                                 Picture::kSaveBinary};
    for (int i = 0; i < 4; ++i) {
        const FileCommand& command = kFileCommands[i];
        file_actions[i]->setIconText(QString::fromLatin1(command.title));
        file_actions[i]->setIcon(picture_icon(pictures[i]));
        connect(file_actions[i], &QAction::triggered, this,
                [this, &command] { run_file_command(command); });
    }
    mnuFileExit->setIconText(QStringLiteral("EXIT"));
    mnuFileExit->setIcon(picture_icon(Picture::kExit));
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);

    connect(mnuEditClear, &QAction::triggered, this, [this] {
        TextBox->clear();
        txtPath->clear();
    });
    connect(mnuHelpContact, &QAction::triggered, this, [this] {
        frmContact dialog(this);
        dialog.exec();
    });
    connect(mnuHelpAbout, &QAction::triggered, this, [this] {
        frmAbout dialog(this);
        dialog.exec();
    });
}

void frmMain::build_menus() {
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFile->addAction(mnuFileOpenTextFile);
    mnuFile->addAction(mnuFileOpenBinaryFile);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuFileSaveTextFile);
    mnuFile->addAction(mnuFileSaveBinaryFile);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuFileExit);

    QMenu* mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit->addAction(mnuEditClear);

    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelp->addAction(mnuHelpContact);
    mnuHelp->addSeparator();
    mnuHelp->addAction(mnuHelpAbout);
}

void frmMain::build_toolbar() {
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setFixedHeight(kToolbarHeight);
    for (QAction* action : {mnuFileOpenTextFile, mnuFileOpenBinaryFile, mnuFileSaveTextFile,
                            mnuFileSaveBinaryFile, mnuFileExit}) {
        Toolbar1->addAction(action);
    }
}

void frmMain::build_view() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kMargin);

    txtPath = new QLineEdit(central);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setReadOnly(true);
    txtPath->setFixedHeight(kPathHeight);
    QPalette palette = txtPath->palette();
    palette.setColor(QPalette::Base, kPathBackground);
    txtPath->setPalette(palette);
    QFont path_font = txtPath->font();
    path_font.setPointSizeF(9.75);
    txtPath->setFont(path_font);

    TextBox = new TextView(central);
    TextBox->setObjectName(QStringLiteral("TextBox"));

    layout->addWidget(txtPath);
    layout->addWidget(TextBox, 1);
    setCentralWidget(central);
}

void frmMain::run_file_command(const FileCommand& command) {
    if (busy() || !CommonDialog1) return;
    const QString path = CommonDialog1(this, {QString::fromLatin1(command.title),
                                              QString::fromLatin1(command.filter), command.save});
    if (path.isEmpty()) return;
    (this->*command.procedure)(path);
}

void frmMain::LoadText(const QString& path) {
    start_loading(path, &read_text_rows);
}

void frmMain::BinaryToText(const QString& path) {
    start_loading(path, &read_binary_rows);
}

void frmMain::start_loading(const QString& path, DisplayRows (*read)(const QString&)) {
    if (busy()) return;
    set_busy(true);
    loading_path_ = path;
    loading_.setFuture(QtConcurrent::run([path, read]() -> Loaded {
        try {
            return {read(path), {}};
        } catch (const FileError& e) {
            return {{}, failure_text(e)};
        } catch (const std::bad_alloc&) {
            return {{}, out_of_memory_text(path)};
        }
    }));
}

void frmMain::finish_loading() {
    Loaded loaded = loading_.future().takeResult();
    if (loaded.failure.isEmpty()) TextBox->show_rows(loaded.rows);
    set_busy(false);
    finish_command(loaded.failure.isEmpty(), loading_path_, loaded.failure);
}

void frmMain::SaveText(const QString& path) {
    QStringEncoder to_utf8(QStringConverter::Utf8);
    save_view(
        path,
        [&to_utf8](QStringView piece, std::string& bytes) {
            const QByteArray encoded = to_utf8(piece);
            bytes.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
        },
        [](std::string&) {});
}

void frmMain::TextToBinary(const QString& path) {
    BitPacker packer;
    save_view(
        path,
        [&packer](QStringView piece, std::string& bytes) {
            packer.add(std::u16string_view(piece.utf16(), static_cast<std::size_t>(piece.size())),
                       bytes);
        },
        [&packer](std::string& bytes) { packer.finish(bytes); });
}

void frmMain::save_view(const QString& path,
                        const std::function<void(QStringView, std::string&)>& encode,
                        const std::function<void(std::string&)>& finish) {
    if (busy()) return;
    set_busy(true);
    QString failure;
    try {
        OutputFile out(QFile::encodeName(path).toStdString());
        std::string bytes;
        TextBox->visit_text([&](QStringView piece) {
            encode(piece, bytes);
            if (bytes.size() >= kBlockSize) {
                out.write(bytes);
                bytes.clear();
            }
        });
        finish(bytes);
        out.write(bytes);
        out.commit();
    } catch (const FileError& e) {
        failure = failure_text(e);
    } catch (const std::bad_alloc&) {
        failure = out_of_memory_text(path);
    }
    set_busy(false);
    finish_command(failure.isEmpty(), path, failure);
}

void frmMain::finish_command(bool ok, const QString& path, const QString& failure) {
    if (ok) {
        txtPath->setText(path);
    } else if (report_failure) {
        report_failure(failure);
    }
    emit commandFinished(ok);
}

void frmMain::set_busy(bool busy) {
    for (QAction* action : {mnuFileOpenTextFile, mnuFileOpenBinaryFile, mnuFileSaveTextFile,
                            mnuFileSaveBinaryFile, mnuEditClear}) {
        action->setEnabled(!busy);
    }
    TextBox->setReadOnly(busy);
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace korvane

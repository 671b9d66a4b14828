#include "converter/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <memory>

#include "converter/bit_conversion.h"
#include "converter/file_io.h"
#include "converter/help_dialogs.h"
#include "converter/pictures.h"
#include "converter/text_view.h"
#include "converter/view_loading.h"

namespace korvane {

namespace {

// Places in the area below the menu bar, in twips: 15 to a pixel at 96 dots per inch.
struct Place {
    int x, y, width, height;
};
constexpr int kTwipsPerPixel = 15;
constexpr Place kClientArea{0, 0, 11310, 8310};
constexpr Place kToolbarPlace{0, 0, 11310, 870};
constexpr Place kPathPlace{120, 1080, 11055, 375};
constexpr Place kViewPlace{120, 1560, 11055, 6615};

QRect pixels(const Place& place) {
    return QRect(place.x / kTwipsPerPixel, place.y / kTwipsPerPixel, place.width / kTwipsPerPixel,
                 place.height / kTwipsPerPixel);
}

const QColor kPathBackground(227, 226, 206);

// Characters of the view handled between two looks at the cancel button of a save.
constexpr std::size_t kSaveBlock = 1 << 20;

QString quoted(const QString& path) {
    return QStringLiteral("\"%1\"").arg(path);
}

}  // namespace

struct frmMain::FileCommand {
    const char* title;
    const char* filter;
    bool save;
    void (frmMain::*procedure)(const QString&);
    Picture picture;
    QKeySequence shortcut;
};

const frmMain::FileCommand frmMain::kFileCommands[4] = {
    {"Open Text", "Text Files (*.txt)", false, &frmMain::LoadText, Picture::kOpenText,
     QKeySequence(Qt::CTRL | Qt::Key_O)},
    {"Open Binary", "Binary Files (*.*)", false, &frmMain::BinaryToText, Picture::kOpenBinary,
     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
    {"Save as Text", "Text Files (*.txt)", true, &frmMain::SaveText, Picture::kSaveText,
     QKeySequence(Qt::CTRL | Qt::Key_S)},
    {"Save as Binary", "Binary Files (*.*)", true, &frmMain::TextToBinary, Picture::kSaveBinary,
     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
};

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      work_(this) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Korvane"));
    setWindowIcon(picture_icon(Picture::kOpenBinary));
    setContextMenuPolicy(Qt::NoContextMenu);

    report_failure = [this](const QString& message) {
        QMessageBox::warning(this, QStringLiteral("Korvane"), message);
    };

    build_actions();
    build_menus();
    build_view();
    connect(&work_, &LongWork::runningChanged, this, &frmMain::set_busy);

    const QRect client = pixels(kClientArea);
    setFixedSize(client.width(), client.height() + menuBar()->sizeHint().height());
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
    for (int i = 0; i < 4; ++i) {
        const FileCommand& command = kFileCommands[i];
        file_actions[i]->setIconText(QString::fromLatin1(command.title));
        file_actions[i]->setIcon(picture_icon(command.picture));
        file_actions[i]->setShortcut(command.shortcut);
        connect(file_actions[i], &QAction::triggered, this,
                [this, &command] { run_file_command(command); });
    }
    mnuFileExit->setIconText(QStringLiteral("EXIT"));
    mnuFileExit->setIcon(picture_icon(Picture::kExit));
    mnuFileExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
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

void frmMain::build_view() {
    // The area below the menu bar; its parts sit at fixed places.
    auto* client = new QWidget(this);

    Toolbar1 = new QToolBar(QStringLiteral("Toolbar1"), client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setGeometry(pixels(kToolbarPlace));
    for (QAction* action : {mnuFileOpenTextFile, mnuFileOpenBinaryFile, mnuFileSaveTextFile,
                            mnuFileSaveBinaryFile, mnuFileExit}) {
        Toolbar1->addAction(action);
    }

    txtPath = new QLineEdit(client);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setReadOnly(true);
    txtPath->setGeometry(pixels(kPathPlace));
    QPalette palette = txtPath->palette();
    palette.setColor(QPalette::Base, kPathBackground);
    txtPath->setPalette(palette);
    QFont path_font = txtPath->font();
    path_font.setPointSizeF(9.75);
    txtPath->setFont(path_font);

    TextBox = new TextView(work_, client);
    TextBox->setObjectName(QStringLiteral("TextBox"));
    TextBox->setGeometry(pixels(kViewPlace));
    connect(TextBox, &TextView::copyFinished, this, [this](bool ok, const QString& failure) {
        if (!ok && !failure.isEmpty() && report_failure) report_failure(failure);
    });

    setCentralWidget(client);
    TextBox->setFocus();
}

void frmMain::run_file_command(const FileCommand& command) {
    if (work_.running() || !CommonDialog1) return;
    const QString path =
        CommonDialog1(this, {QString::fromLatin1(command.title),
                             QString::fromLatin1(command.filter), command.save, last_folder_});
    if (path.isEmpty()) return;
    (this->*command.procedure)(path);
}

void frmMain::LoadText(const QString& path) {
    load_view(path, &read_text_file);
}

void frmMain::BinaryToText(const QString& path) {
    load_view(path, &read_binary_as_bits);
}

void frmMain::load_view(const QString& path, std::string (*read)(const QString&, Progress&)) {
    auto text = std::make_shared<std::string>();
    work_.start(
        QStringLiteral("Opening %1...").arg(quoted(path)), quoted(path),
        [text, path, read](Progress& progress) { *text = read(path, progress); },
        [this, text, path](const LongWork::Result& result) {
            // A cancel that came after the last block still leaves the view as it was.
            if (result.outcome == LongWork::Outcome::kDone && work_.cancel_requested()) {
                finish_command({LongWork::Outcome::kCancelled, {}}, path);
                return;
            }
            if (result.outcome == LongWork::Outcome::kDone) TextBox->set_text(std::move(*text));
            finish_command(result, path);
        });
}

void frmMain::SaveText(const QString& path) {
    save_view(
        path, [](std::string_view piece, std::string& bytes) { bytes.append(piece); },
        [](std::string&) {});
}

void frmMain::TextToBinary(const QString& path) {
    auto packer = std::make_shared<BitPacker>();
    save_view(
        path, [packer](std::string_view piece, std::string& bytes) { packer->add(piece, bytes); },
        [packer](std::string& bytes) { packer->finish(bytes); });
}

void frmMain::save_view(const QString& path,
                        std::function<void(std::string_view, std::string&)> encode,
                        std::function<void(std::string&)> finish) {
    // The view stays unchanged while the work runs.
    const std::string* text = &TextBox->text();
    const std::string name = QFile::encodeName(path).toStdString();
    work_.start(
        QStringLiteral("Saving %1...").arg(quoted(path)), quoted(path),
        [text, name, encode, finish](Progress& progress) {
            progress.set_total(text->size());
            OutputFile out(name, {[&progress] { return progress.cancelled(); }});
            std::string bytes;
            for (std::size_t p = 0; p < text->size(); p += kSaveBlock) {
                const std::size_t n = std::min(kSaveBlock, text->size() - p);
                bytes.clear();
                encode(std::string_view(*text).substr(p, n), bytes);
                out.write(bytes);
                progress.advance(n);
            }
            bytes.clear();
            finish(bytes);
            out.write(bytes);
            // A last look at the cancel button before the file is replaced.
            progress.advance(0);
            out.commit();
        },
        [this, path](const LongWork::Result& result) { finish_command(result, path); });
}

void frmMain::finish_command(const LongWork::Result& result, const QString& path) {
    const bool ok = result.outcome == LongWork::Outcome::kDone;
    if (ok) {
        txtPath->setText(path);
        last_folder_ = QFileInfo(path).absolutePath();
    } else if (result.outcome == LongWork::Outcome::kFailed && report_failure) {
        report_failure(result.failure);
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
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    work_.cancel_and_wait();
    event->accept();
}

}  // namespace korvane

/*
 * Runs the main window of a converter between text made of bits and binary files. A menu or
 * toolbar command goes through run_file_command to a load or a save, whose slow part is a task of
 * work_ and whose end is finish_command, where path, settings and title are brought up to date.
 * Opening and closing first pass settle_changes; if the user chooses to save, the step that was to
 * follow waits in after_save_ until that save succeeds. While work_ runs, set_busy keeps the view
 * read-only, because a save reads the view's buffer directly.
 */
#include "converter/frm_main.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <cctype>
#include <memory>

#include "bit_text/bit_conversion.h"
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
// Every place here is a multiple of 15, so the division in pixels() loses nothing: the client area
// of 11310 by 8310 twips becomes 754 by 554 pixels. A value that is not a multiple would be
// rounded down.
constexpr int kTwipsPerPixel = 15;
constexpr Place kClientArea{0, 0, 11310, 8310};
constexpr Place kToolbarPlace{0, 0, 11310, 870};
constexpr Place kPathPlace{120, 1080, 11055, 375};
constexpr Place kViewPlace{120, 1560, 11055, 6615};

QRect pixels(const Place& place) {
    return QRect(place.x / kTwipsPerPixel, place.y / kTwipsPerPixel, place.width / kTwipsPerPixel,
                 place.height / kTwipsPerPixel);
}

// The path field's colours, a pair that stays readable under any colour scheme.
const QColor kPathBackground(227, 226, 206);
const QColor kPathText(0, 0, 0);

// Recent files kept in the File menu.
constexpr int kRecentFiles = 8;

// Characters of the view handled between two looks at the cancel button of a save.
constexpr std::size_t kSaveBlock = 1 << 20;

QString quoted(const QString& path) {
    return QStringLiteral("\"%1\"").arg(path);
}

}  // namespace

// One row of the table that drives the four file commands: what the dialog shows, how the button
// looks and which method gets the chosen path.
struct frmMain::FileCommand {
    const char* title;
    const char* filter;
    bool save;
    // Called with the path from the dialog. run_file_command also compares it with SaveText to
    // learn which form a save writes, so it is more than a callback.
    void (frmMain::*procedure)(const QString&);
    Picture picture;
    QKeySequence shortcut;
    bool all_files;      // the dialog offers every file too
    const char* suffix;  // proposed for the current file's name, or nullptr
};

// The order matters: build_actions pairs the rows with its actions by index, and settle_changes
// takes the text filter from row 2. The binary rows need no "All files" entry, as show_file_dialog
// makes "(*.*)" list every file.
const frmMain::FileCommand frmMain::kFileCommands[4] = {
    {"Open Text", "Text Files (*.txt)", false, &frmMain::LoadText, Picture::kOpenText,
     QKeySequence(Qt::CTRL | Qt::Key_O), true, nullptr},
    {"Open Binary", "Binary Files (*.*)", false, &frmMain::BinaryToText, Picture::kOpenBinary,
     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), false, nullptr},
    {"Save as Text", "Text Files (*.txt)", true, &frmMain::SaveText, Picture::kSaveText,
     QKeySequence(Qt::CTRL | Qt::Key_S), true, ".txt"},
    {"Save as Binary", "Binary Files (*.*)", true, &frmMain::TextToBinary, Picture::kSaveBinary,
     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), false, ".bin"},
};

// With an empty settings_file the settings live in the user's usual place; otherwise they are kept
// in that file in INI format, apart from the user's own.
frmMain::frmMain(QWidget* parent, const QString& settings_file)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      work_(this),
      settings_(
          settings_file.isEmpty()
              ? std::make_unique<QSettings>(QStringLiteral("Korvane"), QStringLiteral("Korvane"))
              : std::make_unique<QSettings>(settings_file, QSettings::IniFormat)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(picture_icon(Picture::kOpenBinary));
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(true);

    // The questions and messages go through replaceable functions. Where report_failure,
    // ask_save_changes or confirm is empty, the code that uses it has a path without a message
    // box.
    report_failure = [this](const QString& message) {
        QMessageBox::warning(this, QStringLiteral("Korvane"), message);
    };
    ask_save_changes = [this](const QString& question) {
        switch (QMessageBox::warning(this, QStringLiteral("Korvane"), question,
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                     QMessageBox::Save)) {
            case QMessageBox::Save:
                return Answer::kSave;
            case QMessageBox::Discard:
                return Answer::kDiscard;
            // Closing the box without choosing a button counts as a cancel, so it neither saves
            // nor drops the changes.
            default:
                return Answer::kCancel;
        }
    };
    // No is the default button, so pressing Enter by reflex does not replace a file.
    confirm = [this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Korvane"), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    ask_text = [this](const QString& title, const QString& label) {
        return QInputDialog::getText(this, title, label);
    };
    // Empty until a command has succeeded once; a dialog request with an empty folder starts in
    // the current folder.
    last_folder_ = settings_->value(QStringLiteral("lastFolder")).toString();

    // The menus and the toolbar show the actions, so those are made first. The three update calls
    // below read TextBox and therefore come after build_view.
    build_actions();
    build_menus();
    build_view();
    // TextBox is handed the same work_, so a task started from the view makes the window busy just
    // as a load or a save does.
    connect(&work_, &LongWork::runningChanged, this, &frmMain::set_busy);
    update_title();
    update_status();
    update_edit_actions();

    const QRect client = pixels(kClientArea);
    // The size hints of the menu bar and status bar are added to the fixed client area, so both
    // must be filled by now. With 554 pixels of client height, the window is 554 plus the two bars
    // high.
    setFixedSize(client.width(), client.height() + menuBar()->sizeHint().height() +
                                     statusBar()->sizeHint().height());
    if (const QScreen* s = screen()) {
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), s->availableGeometry()));
    }
}

// Creates the actions and connects them. The handlers use TextBox, which does not exist yet; this
// works because they read the member only when an action is triggered.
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
    make(mnuEditUndo, "mnuEditUndo", QStringLiteral("&Undo"));
    make(mnuEditRedo, "mnuEditRedo", QStringLiteral("&Redo"));
    make(mnuEditCut, "mnuEditCut", QStringLiteral("Cu&t"));
    make(mnuEditCopy, "mnuEditCopy", QStringLiteral("&Copy"));
    make(mnuEditPaste, "mnuEditPaste", QStringLiteral("&Paste"));
    make(mnuEditSelectAll, "mnuEditSelectAll", QStringLiteral("Select &All"));
    make(mnuEditClear, "mnuEditClear", QStringLiteral("Clear"));
    make(mnuEditGoTo, "mnuEditGoTo", QStringLiteral("&Go to Offset..."));
    make(mnuEditFind, "mnuEditFind", QStringLiteral("&Find Bits..."));
    make(mnuHelpContact, "mnuHelpContact", QStringLiteral("Contact Info"));
    make(mnuHelpAbout, "mnuHelpAbout", QStringLiteral("&About"));

    // The toolbar shows each file command with its own caption and picture.
    QAction* const file_actions[4] = {mnuFileOpenTextFile, mnuFileOpenBinaryFile,
                                      mnuFileSaveTextFile, mnuFileSaveBinaryFile};
    // The lambda keeps a reference to the table row, not to a local copy; the table is static and
    // outlives the window's connections.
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
    // Exit takes the same way as the close button, through closeEvent, so unsaved changes are
    // asked about here too.
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);

    // The view's own keys do the same; the menu shows them.
    const std::pair<QAction*, QKeySequence::StandardKey> edit_keys[] = {
        {mnuEditUndo, QKeySequence::Undo},   {mnuEditRedo, QKeySequence::Redo},
        {mnuEditCut, QKeySequence::Cut},     {mnuEditCopy, QKeySequence::Copy},
        {mnuEditPaste, QKeySequence::Paste}, {mnuEditSelectAll, QKeySequence::SelectAll},
    };
    // With the default window-wide context the menu would compete with the view for these keys.
    // Bound to the widget, the shortcut is mainly a label and the key press reaches the view.
    for (const auto& [action, key] : edit_keys) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    connect(mnuEditUndo, &QAction::triggered, this, [this] { TextBox->undo(); });
    connect(mnuEditRedo, &QAction::triggered, this, [this] { TextBox->redo(); });
    connect(mnuEditCut, &QAction::triggered, this, [this] { TextBox->cut(); });
    connect(mnuEditCopy, &QAction::triggered, this, [this] { TextBox->copy(); });
    connect(mnuEditPaste, &QAction::triggered, this, [this] { TextBox->paste(); });
    connect(mnuEditSelectAll, &QAction::triggered, this, [this] { TextBox->select_all(); });
    connect(mnuEditClear, &QAction::triggered, this, [this] {
        // An edit like any other: undo brings the text back.
        TextBox->clear_text();
        // With the path forgotten, a later save proposes no name, and settle_changes asks where to
        // save instead of writing over the file that was open before. The title is built from the
        // path, so it is updated afterwards.
        txtPath->clear();
        current_path_.clear();
        update_title();
    });
    mnuEditGoTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(mnuEditGoTo, &QAction::triggered, this, [this] {
        const QString offset = ask_text(QStringLiteral("Go to Offset"),
                                        QStringLiteral("Byte offset (BYTE or BYTE+BIT):"));
        // An empty answer is what a cancelled question returns, so it is passed over in silence;
        // only an offset that was typed and not found is reported.
        if (!offset.isEmpty() && !GoToOffset(offset) && report_failure) {
            report_failure(QStringLiteral("The text has no bit at offset %1.").arg(offset));
        }
    });
    mnuEditFind->setShortcut(QKeySequence::Find);
    connect(mnuEditFind, &QAction::triggered, this, [this] {
        const QString pattern =
            ask_text(QStringLiteral("Find Bits"), QStringLiteral("Bits to find (0 and 1):"));
        if (!pattern.isEmpty() && !FindBits(pattern) && report_failure) {
            report_failure(QStringLiteral("The bits %1 are not in the text.").arg(pattern));
        }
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
    mnuFileRecent = mnuFile->addMenu(QStringLiteral("&Recent Files"));
    mnuFileRecent->setObjectName(QStringLiteral("mnuFileRecent"));
    // Fills the submenu from the stored settings, so it needs both settings_ and the menu created
    // just above.
    rebuild_recent_menu();
    mnuFile->addSeparator();
    mnuFile->addAction(mnuFileExit);

    QMenu* mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit->addAction(mnuEditUndo);
    mnuEdit->addAction(mnuEditRedo);
    mnuEdit->addSeparator();
    mnuEdit->addAction(mnuEditCut);
    mnuEdit->addAction(mnuEditCopy);
    mnuEdit->addAction(mnuEditPaste);
    mnuEdit->addAction(mnuEditSelectAll);
    mnuEdit->addSeparator();
    mnuEdit->addAction(mnuEditClear);
    mnuEdit->addSeparator();
    mnuEdit->addAction(mnuEditGoTo);
    mnuEdit->addAction(mnuEditFind);

    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelp->addAction(mnuHelpContact);
    mnuHelp->addSeparator();
    mnuHelp->addAction(mnuHelpAbout);
}

// Builds the client area without a layout: the widgets are children of client at fixed pixel
// places, which is why the window itself has a fixed size.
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
    txtPath->setAccessibleName(QStringLiteral("File path"));
    txtPath->setReadOnly(true);
    txtPath->setGeometry(pixels(kPathPlace));
    // The fixed background takes its own text colour in every group, so that a dark
    // scheme's light text never lands on it.
    QPalette palette = txtPath->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, kPathBackground);
        palette.setColor(group, QPalette::Text, kPathText);
        palette.setColor(group, QPalette::PlaceholderText, QColor(90, 90, 80));
    }
    txtPath->setPalette(palette);
    QFont path_font = txtPath->font();
    path_font.setPointSizeF(9.75);
    txtPath->setFont(path_font);

    // Created before the signals below are connected, since their handlers, among them the
    // clipboard's, read TextBox.
    TextBox = new TextView(work_, client);
    TextBox->setObjectName(QStringLiteral("TextBox"));
    TextBox->setAccessibleName(QStringLiteral("Text"));
    TextBox->setGeometry(pixels(kViewPlace));
    connect(TextBox, &TextView::copyFinished, this, [this](bool ok, const QString& failure) {
        // A copy that ended without success but also without a failure text is not an error to
        // show.
        if (!ok && !failure.isEmpty() && report_failure) report_failure(failure);
    });
    connect(TextBox, &TextView::editFailed, this, [this](const QString& failure) {
        if (report_failure) report_failure(failure);
    });
    // An edit can change all three: the title's mark, the counts and which actions apply. A mere
    // move of the caret leaves the title alone, so caretMoved skips it.
    connect(TextBox, &TextView::changed, this, [this] {
        update_title();
        update_status();
        update_edit_actions();
    });
    connect(TextBox, &TextView::caretMoved, this, [this] {
        update_status();
        update_edit_actions();
    });
    // Paste depends on what the clipboard holds, which another program can change at any time, so
    // the actions are checked again on each change.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &frmMain::update_edit_actions);

    status_size_ = new QLabel(this);
    status_size_->setObjectName(QStringLiteral("statusSize"));
    status_cursor_ = new QLabel(this);
    status_cursor_->setObjectName(QStringLiteral("statusCursor"));
    status_warning_ = new QLabel(this);
    status_warning_->setObjectName(QStringLiteral("statusWarning"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(status_size_);
    statusBar()->addWidget(status_cursor_);
    statusBar()->addPermanentWidget(status_warning_);

    setCentralWidget(client);
    // Measured only now, when the toolbar has its actions, style and geometry.
    fit_toolbar();
    TextBox->setFocus();
}

void frmMain::fit_toolbar() {
    // The largest pictures at which every button shows its caption whole.
    const int room = Toolbar1->contentsRect().height();
    for (const int size : {32, 28, 24, 20, 16}) {
        // The size hints depend on the icon size, so it is set before the buttons are measured. If
        // no size fits, the loop ends with the smallest, 16, in place.
        Toolbar1->setIconSize(QSize(size, size));
        bool fits = true;
        int width = 0;
        for (QAction* action : Toolbar1->actions()) {
            const QWidget* button = Toolbar1->widgetForAction(action);
            if (!button) continue;
            fits = fits && button->sizeHint().height() <= room;
            width += button->sizeHint().width();
        }
        if (fits && width <= Toolbar1->contentsRect().width()) return;
    }
}

// Names the window after current_path_ and the view's modified state, so it has to be called after
// either changes. Empty text without a file gives the plain program name; unsaved text without a
// file is called "Untitled".
void frmMain::update_title() {
    const QString name = current_path_.isEmpty() ? QString() : QFileInfo(current_path_).fileName();
    const bool modified = TextBox->modified();
    if (name.isEmpty() && !modified) {
        setWindowTitle(QStringLiteral("Korvane"));
        return;
    }
    // A mark before the name while the text has unsaved changes.
    setWindowTitle(QStringLiteral("%1%2 \u2014 Korvane")
                       .arg(modified ? QStringLiteral("*") : QString(),
                            name.isEmpty() ? QStringLiteral("Untitled") : name));
}

void frmMain::update_status() {
    const TextBuffer& text = TextBox->buffer();
    // Counted in bits, not in characters of the text. The byte count is rounded up, because a save
    // fills the last byte: 13 bits show as (13 + 7) / 8 = 2 bytes.
    const std::size_t bits = text.bit_count();
    const std::size_t cursor_bits = text.bits_before(TextBox->cursor());
    const QLocale locale;
    status_size_->setText(QStringLiteral("%1 bits, %2 bytes")
                              .arg(locale.toString(static_cast<qulonglong>(bits)),
                                   locale.toString(static_cast<qulonglong>((bits + 7) / 8))));
    // The cursor's byte is rounded down, as an offset from 0: with 13 bits before it the cursor is
    // at bit 13 in byte 1.
    status_cursor_->setText(QStringLiteral("Cursor: bit %1, byte %2")
                                .arg(locale.toString(static_cast<qulonglong>(cursor_bits)),
                                     locale.toString(static_cast<qulonglong>(cursor_bits / 8))));
    // For 13 bits spare is 5, which gives "Last byte: 5 bits, padded with 3 zero bits". Whole
    // bytes give an empty label.
    const std::size_t spare = bits % 8;
    status_warning_->setText(spare == 0 ? QString()
                                        : QStringLiteral("Last byte: %1 bit%2, padded with %3 "
                                                         "zero bit%4")
                                              .arg(spare)
                                              .arg(spare == 1 ? "" : "s")
                                              .arg(8 - spare)
                                              .arg(8 - spare == 1 ? "" : "s"));
}

// Sets each edit action by what the text, selection and clipboard allow. Nearly all are also off
// while work_ runs, since the buffer may be in use by a save.
void frmMain::update_edit_actions() {
    const bool idle = !work_.running();
    const TextBuffer& text = TextBox->buffer();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    mnuEditUndo->setEnabled(idle && text.can_undo());
    mnuEditRedo->setEnabled(idle && text.can_redo());
    mnuEditCut->setEnabled(idle && TextBox->has_selection());
    mnuEditCopy->setEnabled(idle && TextBox->has_selection());
    mnuEditPaste->setEnabled(idle && mime && mime->hasText());
    // Select All does not wait for work_ to end: it depends only on there being text.
    mnuEditSelectAll->setEnabled(text.size() > 0);
    mnuEditClear->setEnabled(idle);
    mnuEditGoTo->setEnabled(idle && text.bit_count() > 0);
    mnuEditFind->setEnabled(idle && text.bit_count() > 0);
}

// Accepts BYTE or BYTE+BIT and moves the caret there; returns false, with the caret unmoved, when
// the text is malformed or has no such bit. "2+3" means bit 2 * 8 + 3 = 19, and "2" alone means
// bit 16.
bool frmMain::GoToOffset(const QString& offset) {
    const QStringList parts = offset.trimmed().split(u'+');
    bool ok = parts.size() <= 2;
    const qulonglong byte = ok ? parts[0].trimmed().toULongLong(&ok) : 0;
    qulonglong bit = 0;
    // An empty second part, as in "5+", fails to parse and so clears ok.
    if (ok && parts.size() == 2) bit = parts[1].trimmed().toULongLong(&ok);
    // The bound on byte also keeps byte * 8 from overflowing. It is coarse: with 20 bits, byte 2
    // passes for any bit from 0 to 7, and bit_position decides whether bit 20 or above exists.
    if (!ok || bit > 7 || byte > TextBox->buffer().bit_count() / 8) return false;
    const std::optional<std::size_t> at = TextBox->buffer().bit_position(byte * 8 + bit);
    if (!at) return false;
    TextBox->set_caret(*at, *at);
    TextBox->setFocus();
    return true;
}

// Searches from the cursor on and then once more from the start, so the search wraps around.
// Returns false for a pattern that is empty or holds anything but 0, 1 and white space.
bool frmMain::FindBits(const QString& pattern) {
    std::string bits = pattern.toStdString();
    // White space is dropped, so a pattern can be typed in groups: "0101 1100" is searched as
    // "01011100".
    std::erase_if(bits, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    if (bits.empty() || bits.find_first_not_of("01") != std::string::npos) return false;
    const TextBuffer& text = TextBox->buffer();
    // After a hit the match is selected, and the next search starts one place past its start
    // rather than at its end. Overlapping matches are found this way: "11" in "1111" is found at
    // 0, then 1, then 2.
    const std::size_t from =
        TextBox->has_selection() ? TextBox->selection_start() + 1 : TextBox->cursor();
    std::optional<std::pair<std::size_t, std::size_t>> found = text.find_bits(bits, from);
    if (!found) found = text.find_bits(bits, 0);
    if (!found) return false;
    // The end of the match is passed first and its start second, which selects the match.
    TextBox->set_caret(found->second, found->first);
    TextBox->setFocus();
    return true;
}

frmMain::~frmMain() = default;

// Opening replaces the text, so unsaved changes are settled before the dialog appears; saving
// needs no such question. Nothing happens while other work runs or when no dialog function is set.
void frmMain::run_file_command(const FileCommand& command) {
    if (work_.running() || !CommonDialog1) return;
    // This may run much later, from finish_command after a save. It therefore reads last_folder_
    // and current_path_ when called, and command refers to the static table.
    const auto ask = [this, &command] {
        FileDialogRequest request{QString::fromLatin1(command.title),
                                  QString::fromLatin1(command.filter),
                                  command.save,
                                  last_folder_,
                                  {},
                                  command.all_files};
        if (command.suffix && !current_path_.isEmpty()) {
            // The current file's name, with the form's own ending unless it is the file
            // itself in that form.
            const QFileInfo current(current_path_);
            // Both sides ask "is it text?", so they are equal when the command writes the form the
            // file came in. For data.bin opened as binary, Save as Binary proposes data.bin itself
            // and Save as Text proposes data.txt. Only the last ending is replaced: data.tar.gz
            // becomes data.tar.txt.
            const bool same_form =
                (command.procedure == &frmMain::SaveText) == (current_kind_ == Kind::kText);
            request.proposed =
                same_form ? current.absoluteFilePath()
                          : current.absoluteDir().filePath(current.completeBaseName() +
                                                           QString::fromLatin1(command.suffix));
        }
        const QString path = CommonDialog1(this, request);
        if (path.isEmpty()) return;
        (this->*command.procedure)(path);
    };
    if (command.save) {
        ask();
    } else {
        settle_changes(ask);
    }
}

// Decides whether a save may write to path, asking where needed. write_protected is set before any
// return, because save_view passes it on to OutputFile: true together with a result of true means
// that the user agreed to replace a protected file.
bool frmMain::may_replace(const QString& path, bool& write_protected) {
    const std::string name = QFile::encodeName(path).toStdString();
    write_protected = is_write_protected(name);
    const QFileInfo info(path);
    // A new name, a device, a pipe or a descriptor has no old contents to lose, so no question is
    // asked.
    if (!info.exists() || !info.isFile() || named_descriptor(name, 1) >= 0) return true;
    // With nobody to ask, an ordinary file is replaced and a write-protected one is not.
    if (!confirm) return !write_protected;
    // The text's own file is saved without a question, unless it is write-protected.
    if (!write_protected && info == QFileInfo(current_path_)) return true;
    return confirm(
        write_protected
            ? QStringLiteral("%1 is write-protected. Replace it anyway?").arg(quoted(path))
            : QStringLiteral("%1 already exists. Replace it?").arg(quoted(path)));
}

// Runs then once the text may be given up: at once if nothing is unsaved or the user discards,
// later from finish_command if a save comes first, and not at all after a cancel or a failed save.
// Callers must not let then hold references to their locals unless they can tell these cases
// apart, as closeEvent does.
void frmMain::settle_changes(std::function<void()> then) {
    if (!TextBox->modified() || !ask_save_changes) {
        then();
        return;
    }
    const QString name = current_path_.isEmpty() ? QStringLiteral("The text")
                                                 : quoted(QFileInfo(current_path_).fileName());
    switch (ask_save_changes(
        QStringLiteral("%1 has changes that are not saved. Save them?").arg(name))) {
        case Answer::kDiscard:
            then();
            return;
        case Answer::kCancel:
            return;
        case Answer::kSave:
            break;
    }
    // Saved to the file and in the form it came in, else as text where the user says.
    QString path = current_path_;
    Kind kind = current_kind_;
    if (path.isEmpty()) {
        kind = Kind::kText;
        path = CommonDialog1 ? CommonDialog1(this, {QStringLiteral("Save as Text"),
                                                    QString::fromLatin1(kFileCommands[2].filter),
                                                    true,
                                                    last_folder_,
                                                    {},
                                                    true})
                             : QString();
        // Cancelling the file dialog cancels the whole step: then is dropped and the text stays.
        if (path.isEmpty()) return;
    }
    // Set before the save starts, because save_view can refuse at once and then has to clear it,
    // and finish_command collects it at the end.
    after_save_ = std::move(then);
    if (kind == Kind::kText) {
        SaveText(path);
    } else {
        TextToBinary(path);
    }
}

// path and kind are captured by value, since the load may start only after a save has ended.
void frmMain::open_file(const QString& path, Kind kind) {
    settle_changes([this, path, kind] {
        if (kind == Kind::kText) {
            LoadText(path);
        } else {
            BinaryToText(path);
        }
    });
}

void frmMain::LoadText(const QString& path) {
    load_view(path, Kind::kText, &read_text_file);
}

void frmMain::BinaryToText(const QString& path) {
    load_view(path, Kind::kBinary, &read_binary_as_bits);
}

// Reads the file into a separate set of pieces and hands it to the view only when the reading is
// done, so a failed or cancelled load leaves the old text in place. The two functions share the
// pieces through a shared_ptr: the first fills them, the second moves them into the view.
void frmMain::load_view(const QString& path, Kind kind, Pieces (*read)(const QString&, Progress&)) {
    auto text = std::make_shared<Pieces>();
    work_.start(
        QStringLiteral("Opening %1...").arg(quoted(path)), quoted(path),
        [text, path, read](Progress& progress) { *text = read(path, progress); },
        [this, text, path, kind](const LongWork::Result& result) {
            // A cancel that came after the last block still leaves the view as it was.
            if (result.outcome == LongWork::Outcome::kDone && work_.cancel_requested()) {
                // Reported as cancelled, so finish_command keeps the old path and title too and
                // shows no message.
                finish_command({LongWork::Outcome::kCancelled, {}}, path, kind, false);
                return;
            }
            if (result.outcome == LongWork::Outcome::kDone) TextBox->set_pieces(std::move(*text));
            finish_command(result, path, kind, false);
        });
}

// The text is written as it is; there is nothing left over to finish.
void frmMain::SaveText(const QString& path) {
    save_view(
        path, Kind::kText, [](std::string_view piece, std::string& bytes) { bytes.append(piece); },
        [](std::string&) {});
}

void frmMain::TextToBinary(const QString& path) {
    // Both functions use the same packer, so whatever it holds after the last piece is written out
    // by finish. It is new for each save, so no bits carry over, and shared because std::function
    // has to be copyable.
    auto packer = std::make_shared<quarvel::BitPacker>();
    save_view(
        path, Kind::kBinary,
        [packer](std::string_view piece, std::string& bytes) { packer->add(piece, bytes); },
        [packer](std::string& bytes) { packer->finish(bytes); });
}

// Writes the view's text block by block through encode, then the remainder from finish. Both
// append to a buffer that is emptied between blocks, so memory use does not grow with the file.
void frmMain::save_view(const QString& path, Kind kind,
                        std::function<void(std::string_view, std::string&)> encode,
                        std::function<void(std::string&)> finish) {
    bool write_protected = false;
    if (!may_replace(path, write_protected)) {
        // Without this the step waiting for this save would stay behind and run after some later,
        // unrelated save.
        after_save_ = nullptr;
        // A message is needed only if no question was asked; a user who answered No knows why
        // nothing was saved.
        if (write_protected && !confirm && report_failure) {
            report_failure(
                QStringLiteral("Cannot replace %1:\nPermission denied.").arg(quoted(path)));
        }
        emit commandFinished(false);
        return;
    }
    // The view stays unchanged while the work runs.
    const TextBuffer* text = &TextBox->buffer();
    const std::string name = QFile::encodeName(path).toStdString();
    work_.start(
        QStringLiteral("Saving %1...").arg(quoted(path)), quoted(path),
        [text, name, encode, finish, write_protected](Progress& progress) {
            // Progress counts characters of the view, not bytes written, so the total is right for
            // binary output as well, which is much shorter than the text.
            progress.set_total(text->size());
            // The stop function lets a cancel end a wait on a pipe. Leaving this function by an
            // exception before commit() destroys out, which leaves a regular target file as it
            // was.
            OutputFile out(name, {[&progress] { return progress.cancelled(); }, write_protected});
            std::string bytes;
            // For 2,500,000 characters this makes three rounds: two of 1,048,576 and one of
            // 402,848. Empty text makes none, and the file is still created by commit().
            for (std::size_t p = 0; p < text->size(); p += kSaveBlock) {
                const std::size_t n = std::min(kSaveBlock, text->size() - p);
                bytes.clear();
                text->for_each_run(p, p + n, [&](std::string_view run) { encode(run, bytes); });
                out.write(bytes);
                progress.advance(n);
            }
            bytes.clear();
            // Written even if the loop made no rounds; an empty buffer adds nothing to the file.
            finish(bytes);
            out.write(bytes);
            // A last look at the cancel button before the file is replaced.
            progress.advance(0);
            out.commit();
        },
        [this, path, kind](const LongWork::Result& result) {
            finish_command(result, path, kind, true);
        });
}

// The common end of loads and saves, whether done, failed or cancelled. A cancel is silent, as the
// user asked for it; path, settings and title change only on success.
void frmMain::finish_command(const LongWork::Result& result, const QString& path, Kind kind,
                             bool saved) {
    const bool ok = result.outcome == LongWork::Outcome::kDone;
    // Taken out first, so that a failure or cancel forgets the waiting step, and so that the step
    // itself can set a new one when it runs below.
    std::function<void()> after = std::exchange(after_save_, nullptr);
    if (ok) {
        txtPath->setText(path);
        last_folder_ = QFileInfo(path).absolutePath();
        settings_->setValue(QStringLiteral("lastFolder"), last_folder_);
        const std::string name = QFile::encodeName(path).toStdString();
        // A pipe or descriptor is no file to come back to.
        if (named_descriptor(name, 1) < 0 && QFileInfo(path).isFile()) {
            current_path_ = path;
            current_kind_ = kind;
            remember_file(path, kind);
        }
        // Comes before update_title, which reads the modified state to decide on the mark.
        if (saved) TextBox->mark_saved();
        update_title();
    } else if (result.outcome == LongWork::Outcome::kFailed && report_failure) {
        report_failure(result.failure);
    }
    emit commandFinished(ok);
    // Last, because the step may close the window or start another command. It runs only after a
    // successful save: after a failed one it would throw away text that is stored nowhere.
    if (ok && saved && after) after();
}

// Each entry is the form, a colon and the absolute path, so one file can be listed both as text
// and as binary. An entry already present is moved to the top instead of being added twice.
void frmMain::remember_file(const QString& path, Kind kind) {
    const QString entry =
        (kind == Kind::kText ? QStringLiteral("text:") : QStringLiteral("binary:")) +
        QFileInfo(path).absoluteFilePath();
    QStringList recent = settings_->value(QStringLiteral("recentFiles")).toStringList();
    recent.removeAll(entry);
    recent.prepend(entry);
    while (recent.size() > kRecentFiles) recent.removeLast();
    settings_->setValue(QStringLiteral("recentFiles"), recent);
    rebuild_recent_menu();
}

// Builds the submenu anew from the settings; clearing it first removes the old actions together
// with their connections.
void frmMain::rebuild_recent_menu() {
    mnuFileRecent->clear();
    const QStringList recent = settings_->value(QStringLiteral("recentFiles")).toStringList();
    for (const QString& entry : recent) {
        const bool text = entry.startsWith(QStringLiteral("text:"));
        // Takes everything after the first colon, so colons in the path survive: "text:/a/b:c.txt"
        // gives "/a/b:c.txt".
        const QString path = entry.section(u':', 1);
        QAction* action = mnuFileRecent->addAction(QStringLiteral("%1 (%2)").arg(
            path, text ? QStringLiteral("text") : QStringLiteral("binary")));
        connect(action, &QAction::triggered, this, [this, path, text] {
            if (!work_.running()) open_file(path, text ? Kind::kText : Kind::kBinary);
        });
    }
    mnuFileRecent->setEnabled(!recent.isEmpty());
}

// Called when work_ starts and when it ends. The calls must come in pairs, since Qt stacks
// override cursors and each restore removes only one.
void frmMain::set_busy(bool busy) {
    for (QAction* action :
         {mnuFileOpenTextFile, mnuFileOpenBinaryFile, mnuFileSaveTextFile, mnuFileSaveBinaryFile}) {
        action->setEnabled(!busy);
    }
    mnuFileRecent->setEnabled(!busy);
    // This is what lets a save read the buffer without a copy: no typing can change it until the
    // work ends.
    TextBox->setReadOnly(busy);
    update_edit_actions();
    if (busy) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// Closing can take two passes. If the user chooses to save, this pass refuses the event and the
// save runs with the window open; once it has succeeded, close() brings a second pass, which
// close_settled_ lets through without a question. A failed save leaves the window open.
void frmMain::closeEvent(QCloseEvent* event) {
    // Comes first, so that no task still uses the buffer or reports back while the window goes
    // away.
    work_.cancel_and_wait();
    if (close_settled_ || !TextBox->modified()) {
        event->accept();
        return;
    }
    // Settled at once (discarded): this close goes on. Settled later, by a save: the
    // window closes then.
    bool settled_now = false;
    // True only during the call below, which tells the function whether it runs inside this call
    // or later. Later, settled_now no longer exists, so that path must not touch it.
    closing_ = true;
    settle_changes([this, &settled_now] {
        if (closing_) {
            settled_now = true;
            return;
        }
        close_settled_ = true;
        close();
    });
    closing_ = false;
    // Refuses the close on a cancel and while a save is still to finish.
    event->setAccepted(settled_now);
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Takes exactly one local file, as the window holds one text; during other work the drag is
    // not accepted.
    if (urls.size() == 1 && urls.first().isLocalFile() && !work_.running()) {
        event->acceptProposedAction();
    }
}

void frmMain::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    // Opened as binary, as "korvane FILE" opens it.
    open_file(urls.first().toLocalFile(), Kind::kBinary);
}

}  // namespace korvane

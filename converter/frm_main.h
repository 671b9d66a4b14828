// Korvane's main window: the toolbar, the path field, the text view, the menus and the
// status bar, and the commands they run.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "converter/file_dialogs.h"
#include "converter/long_work.h"
#include "converter/text_buffer.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSettings;
class QToolBar;

namespace korvane {

class TextView;

class frmMain : public QMainWindow {
    Q_OBJECT

  public:
    // settings_file: where recent files and the last folder are kept between runs; empty
    // for the user's own settings.
    explicit frmMain(QWidget* parent = nullptr, const QString& settings_file = {});
    ~frmMain() override;

    // The file procedures. Each runs as work with a progress dialog and ends with
    // commandFinished: on success the path field shows path; on failure or cancel the
    // view and the file are as they were, and report_failure is told why it failed.
    void LoadText(const QString& path);
    void SaveText(const QString& path);
    void BinaryToText(const QString& path);
    void TextToBinary(const QString& path);

    // Puts the cursor on the bit at a byte offset, "BYTE" or "BYTE+BIT"; false when the
    // text has no such bit or the offset cannot be read.
    bool GoToOffset(const QString& offset);
    // Selects the next run of bits equal to pattern ("0"/"1" characters; other characters
    // in the text between the bits are passed over), from after the cursor, continuing at
    // the start; false when there is none.
    bool FindBits(const QString& pattern);

    // Asks for the file of a file command; tests put their own in its place.
    FileChooser CommonDialog1 = show_file_dialog;

    // Shows why a command failed; by default a message box.
    std::function<void(const QString& message)> report_failure;

    enum class Answer { kSave, kDiscard, kCancel };
    // Asks whether to save changes that would otherwise be lost.
    std::function<Answer(const QString& question)> ask_save_changes;
    // Asks a yes-or-no question, such as replacing a file.
    std::function<bool(const QString& question)> confirm;
    // Asks for a line of text (an offset, a pattern); empty when cancelled.
    std::function<QString(const QString& title, const QString& label)> ask_text;

    // The work under way (a file command or a copy), with its progress dialog.
    LongWork& work() { return work_; }

  signals:
    void commandFinished(bool ok);

  protected:
    // Closing the window stops any work at once, and asks about unsaved changes.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    struct FileCommand;
    static const FileCommand kFileCommands[4];
    enum class Kind { kText, kBinary };

    void build_actions();
    void build_menus();
    void build_view();
    void fit_toolbar();

    void run_file_command(const FileCommand& command);
    // The path and the question a save to path needs first; false when the user says no.
    bool may_replace(const QString& path, bool& write_protected);
    void load_view(const QString& path, Kind kind, Pieces (*read)(const QString&, Progress&));
    // Writes the view's text to path, each piece turned into bytes by encode; finish
    // adds the last bytes.
    void save_view(const QString& path, Kind kind,
                   std::function<void(std::string_view piece, std::string& bytes)> encode,
                   std::function<void(std::string& bytes)> finish);
    void finish_command(const LongWork::Result& result, const QString& path, Kind kind, bool saved);
    void set_busy(bool busy);

    // Runs then once the text's changes are saved or the user lets them go; not at all
    // when the user cancels.
    void settle_changes(std::function<void()> then);
    void open_file(const QString& path, Kind kind);
    void remember_file(const QString& path, Kind kind);
    void rebuild_recent_menu();
    void update_title();
    void update_status();
    void update_edit_actions();

    QAction* mnuFileOpenTextFile = nullptr;
    QAction* mnuFileOpenBinaryFile = nullptr;
    QAction* mnuFileSaveTextFile = nullptr;
    QAction* mnuFileSaveBinaryFile = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditRedo = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditSelectAll = nullptr;
    QAction* mnuEditClear = nullptr;
    QAction* mnuEditGoTo = nullptr;
    QAction* mnuEditFind = nullptr;
    QAction* mnuHelpContact = nullptr;
    QAction* mnuHelpAbout = nullptr;
    QMenu* mnuFileRecent = nullptr;

    QToolBar* Toolbar1 = nullptr;
    QLineEdit* txtPath = nullptr;
    TextView* TextBox = nullptr;
    QLabel* status_size_ = nullptr;
    QLabel* status_cursor_ = nullptr;
    QLabel* status_warning_ = nullptr;

    LongWork work_;
    std::unique_ptr<QSettings> settings_;
    // Folder of the last file opened or saved, where the file dialogs start.
    QString last_folder_;
    // The file the text came from or went to last, and in which form.
    QString current_path_;
    Kind current_kind_ = Kind::kBinary;
    // Runs after the save that settle_changes started, when it succeeded.
    std::function<void()> after_save_;
    bool close_settled_ = false;
    bool closing_ = false;  // within closeEvent
};

}  // namespace korvane

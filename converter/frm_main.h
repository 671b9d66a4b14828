// Korvane's main window: the toolbar, the path field, the text view and the menus,
// and the commands they run.
#pragma once

#include <QMainWindow>
#include <functional>
#include <string>
#include <string_view>

#include "converter/file_dialogs.h"
#include "converter/long_work.h"

class QAction;
class QLineEdit;
class QToolBar;

namespace korvane {

class TextView;

class frmMain : public QMainWindow {
    Q_OBJECT

  public:
    explicit frmMain(QWidget* parent = nullptr);

    // The file procedures. Each runs as work with a progress dialog and ends with
    // commandFinished: on success the path field shows path; on failure or cancel the
    // view and the file are as they were, and report_failure is told why it failed.
    void LoadText(const QString& path);
    void SaveText(const QString& path);
    void BinaryToText(const QString& path);
    void TextToBinary(const QString& path);

    // Asks for the file of a file command; tests put their own in its place.
    FileChooser CommonDialog1 = show_file_dialog;

    // Shows why a command failed; by default a message box.
    std::function<void(const QString& message)> report_failure;

    // The work under way (a file command or a copy), with its progress dialog.
    LongWork& work() { return work_; }

  signals:
    void commandFinished(bool ok);

  protected:
    // Closing the window stops any work at once.
    void closeEvent(QCloseEvent* event) override;

  private:
    struct FileCommand;
    static const FileCommand kFileCommands[4];

    void build_actions();
    void build_menus();
    void build_view();

    void run_file_command(const FileCommand& command);
    void load_view(const QString& path, std::string (*read)(const QString&, Progress&));
    // Writes the view's text to path, each piece turned into bytes by encode; finish
    // adds the last bytes.
    void save_view(const QString& path,
                   std::function<void(std::string_view piece, std::string& bytes)> encode,
                   std::function<void(std::string& bytes)> finish);
    void finish_command(const LongWork::Result& result, const QString& path);
    void set_busy(bool busy);

    QAction* mnuFileOpenTextFile = nullptr;
    QAction* mnuFileOpenBinaryFile = nullptr;
    QAction* mnuFileSaveTextFile = nullptr;
    QAction* mnuFileSaveBinaryFile = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuEditClear = nullptr;
    QAction* mnuHelpContact = nullptr;
    QAction* mnuHelpAbout = nullptr;

    QToolBar* Toolbar1 = nullptr;
    QLineEdit* txtPath = nullptr;
    TextView* TextBox = nullptr;

    LongWork work_;
    // Folder of the last file opened or saved, where the file dialogs start.
    QString last_folder_;
};

}  // namespace korvane
